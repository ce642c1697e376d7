#include "platform/form.h"

#include "platform/embedded.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::string_view DesignText(std::string_view designFile)
{
    const auto file = EmbeddedFile(designFile);
    if (!file)
        throw DesignError(designFile, 0, "no such design is embedded");
    return { reinterpret_cast<const char*>(file->data()), file->size() };
}

template <class Kind, class Map>
void RequireKind(const Map& map, const DesignReference& reference, std::string_view fileName, const char* kindName)
{
    const auto found = map.find(reference.Name);
    if (found == map.end())
        throw DesignError(fileName, reference.Line, "the form class has no '" + reference.Name + "'");
    if (!std::holds_alternative<Kind>(found->second))
        throw DesignError(fileName, reference.Line, "'" + reference.Name + "' is not " + kindName);
}

template <class Kind>
void RequireHandler(
    const Published& published, const DesignReference& handler, std::string_view fileName, const char* kindName)
{
    if (!handler.Empty())
        RequireKind<Kind>(published.Methods, handler, fileName, kindName);
}

constexpr const char* kNotifyHandler = "a notify handler (Sender)";
constexpr const char* kKeyHandler = "a key handler (Sender, Key, Shift)";

bool HasControl(const FormDesign& design, const std::string& name, bool textFieldOnly)
{
    return std::any_of(design.Controls.begin(), design.Controls.end(), [&](const AnyControlDesign& control) {
        const auto& common = std::visit([](const auto& d) -> const ControlDesign& { return d; }, control);
        return common.Name == name && (!textFieldOnly || std::holds_alternative<EditDesign>(control));
    });
}

} // namespace

void CheckBindings(const FormDesign& design, const Published& published)
{
    const std::string_view file = design.FileName;
    RequireHandler<TNotifyEvent>(published, design.OnShow, file, kNotifyHandler);
    for (const auto& control : design.Controls) {
        if (const auto* image = std::get_if<ImageDesign>(&control)) {
            RequireKind<TImage**>(published.Fields, { image->Name, image->Line }, file, "a TImage field");
            RequireHandler<TNotifyEvent>(published, image->OnClick, file, kNotifyHandler);
        } else {
            const auto& edit = std::get<EditDesign>(control);
            RequireKind<TEdit**>(published.Fields, { edit.Name, edit.Line }, file, "a TEdit field");
            RequireHandler<TKeyEvent>(published, edit.OnKeyDown, file, kKeyHandler);
        }
    }
    for (const auto& field : published.Fields)
        if (!HasControl(design, field.first, false))
            throw DesignError(file, design.Line, "the design has no control for the field '" + field.first + "'");
    if (!design.ActiveControl.Empty() && !HasControl(design, design.ActiveControl.Name, true))
        throw DesignError(file, design.ActiveControl.Line,
            "the active control '" + design.ActiveControl.Name + "' is not a text field of this form");
}

TImage::TImage(TForm& parent, const ImageDesign& design)
    : TControl(parent, design)
{
    Picture.Assign(design.Picture);
    Picture.OnChange = [this] { Parent.Invalidate(BoundsRect); };
}

void TForm::LoadDesign(std::string_view designFile, const Published& published)
{
    const FormDesign design = ReadDesign(DesignText(designFile), designFile, EmbeddedFile);
    CheckBindings(design, published);
    CreateNative(design);
    auto notify = [&](const DesignReference& r) {
        return r.Empty() ? TNotifyEvent {} : std::get<TNotifyEvent>(published.Methods.find(r.Name)->second);
    };
    OnShow = notify(design.OnShow);
    for (const auto& control : design.Controls) {
        if (const auto* image = std::get_if<ImageDesign>(&control)) {
            auto made = std::make_unique<TImage>(*this, *image);
            made->OnClick = notify(image->OnClick);
            *std::get<TImage**>(published.Fields.find(image->Name)->second) = made.get();
            images_.push_back(made.get());
            controls_.push_back(std::move(made));
        } else {
            const auto& edit = std::get<EditDesign>(control);
            auto made = std::make_unique<TEdit>(*this, edit);
            if (!edit.OnKeyDown.Empty())
                made->OnKeyDown = std::get<TKeyEvent>(published.Methods.find(edit.OnKeyDown.Name)->second);
            *std::get<TEdit**>(published.Fields.find(edit.Name)->second) = made.get();
            if (design.ActiveControl.Name == edit.Name)
                SetActiveControl(*made);
            controls_.push_back(std::move(made));
        }
    }
}

TImage* TForm::ImageAt(TPoint at) const
{
    for (auto image = images_.rbegin(); image != images_.rend(); ++image)
        if ((*image)->Visible && (*image)->BoundsRect.Contains(at))
            return *image;
    return nullptr;
}

void TForm::MouseDown(TPoint at, bool secondOfDoubleClick)
{
    // The second press of a double click is not the start of a click.
    mouseDownOn_ = secondOfDoubleClick ? nullptr : ImageAt(at);
}

void TForm::MouseUp(TPoint at)
{
    TImage* pressed = std::exchange(mouseDownOn_, nullptr);
    if (pressed && pressed->BoundsRect.Contains(at) && pressed->OnClick)
        pressed->OnClick(pressed);
}
