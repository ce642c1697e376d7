/*
 * Feeds arbitrary bytes as text to the design reader and checks both of its outcomes. A form that
 * comes back has its file name and line numbers checked, down to its controls. A DesignError has
 * its message taken apart instead. An exception of another type is not caught here and so ends the
 * run.
 */
#include "fuzz/promise.h"
#include "platform/readers/design.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <variant>

namespace {

constexpr std::string_view kFileName = "fuzz.design";

void CheckControl(const FormDesign& form, const ControlDesign& control)
{
    Expect(control.Line > form.Line, "a control stands below its form's first line");
}

void CheckForm(const FormDesign& form)
{
    Expect(form.FileName == kFileName && form.Line >= 1, "the form knows its file and first line");
    for (const auto& control : form.Controls)
        std::visit(Overloaded {
                       [&](const ImageDesign& image) {
                           CheckControl(form, image);
                           // A picture may be left out, and one that is named may stand on the
                           // control's own first line.
                           Expect(image.Picture.Empty() || image.Picture.Line >= image.Line,
                               "a picture is named within its control");
                       },
                       [&](const EditDesign& edit) { CheckControl(form, edit); },
                   },
            control);
}

// "fuzz.design:LINE: what", with a line the text has.
void CheckError(const DesignError& error, std::string_view text)
{
    const std::string_view message = error.what();
    Expect(
        message.starts_with(kFileName) && message.substr(kFileName.size()).starts_with(':'), "an error names the file");
    const auto rest = message.substr(kFileName.size() + 1);
    int line = -1;
    const auto [end, fault] = std::from_chars(rest.data(), rest.data() + rest.size(), line);
    // One more than the newlines, so that a last line without one counts: "a\nb" has 2 lines and
    // an empty text has 1.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    Expect(fault == std::errc {} && std::string_view(end, rest.data() + rest.size()).starts_with(": ") && line >= 0
            && line <= lines,
        "an error names a line of the text");
}

} // namespace

// The design reader: any text gives a design that keeps its promises, or a DesignError naming
// the file and line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CheckForm(ReadDesign(text, kFileName));
    } catch (const DesignError& error) {
        CheckError(error, text);
    }
    return 0;
}
