#include "app/launcher_class.h"
#include "platform/forms/binding.h"
#include "platform/readers/embedded.h"
#include "platform/readers/pictures.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads in binary so that line ends and bytes above 127 arrive unchanged. A path that can't be
// opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

std::string SourceText(const std::string& path)
{
    const auto bytes = ReadFile(std::string(SOURCE_DIR) + "/" + path);
    return { bytes.begin(), bytes.end() };
}

FormDesign ReadFromSource(const std::string& text)
{
    // The name given here begins the error texts, and At and BrokenDesignTest expect exactly this
    // one.
    return ReadDesign(text, "test.design");
}

// A wrong index throws std::out_of_range and a control of another kind std::bad_variant_access;
// either fails the calling test. The reference lives only as long as the form.
template <class D> const D& Control(const FormDesign& form, std::size_t index)
{
    return std::get<D>(form.Controls.at(index));
}

TEST(StoredDesign, HoldsTheLauncherWindow)
{
    const FormDesign form = ReadFromSource(SourceText("app/main.design"));
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.Left, 204);
    EXPECT_EQ(form.Top, 158);
    EXPECT_EQ(form.ClientWidth, 450);
    EXPECT_EQ(form.ClientHeight, 300);
    EXPECT_EQ(form.BorderStyle, TBorderStyle::bsSingle);
    EXPECT_EQ(form.BorderIcons, biSystemMenu);
    EXPECT_EQ(form.Caption, "Tarnovi Bexhold Downloader");
    EXPECT_EQ(form.Color, TColor::clBtnFace);
    EXPECT_EQ(form.Font.Name, "MS Sans Serif");
    EXPECT_EQ(form.Font.Height, -11);
    EXPECT_EQ(form.Font.Charset, TFontCharset::DEFAULT_CHARSET);
    EXPECT_EQ(form.Font.Color, TColor::clWindowText);
    EXPECT_EQ(form.Font.Style, 0U);
    EXPECT_EQ(form.Position, TPosition::poDesktopCenter);
    EXPECT_EQ(form.ActiveControl.Name, "RegKeyEdit");
    EXPECT_EQ(form.OnShow.Name, "FormShow");
}

TEST(StoredDesign, HoldsTheControlsBottomFirst)
{
    const FormDesign form = ReadFromSource(SourceText("app/main.design"));
    const DesignPictures pictures = LoadPictures(form, { EmbeddedFile, EmbeddedDoubleSize });
    struct Expected {
        const char* Name {};
        TRect Bounds;
        bool Visible {};
        int PictureWidth {};
        int PictureHeight {};
        const char* OnClick {};
        const char* AccessibleName {};
    };
    const Expected images[] = {
        { "BackgroundImage", { 0, 0, 450, 300 }, true, 450, 300, "", "" },
        { "BtnImage", { 71, 219, 322, 37 }, true, 314, 40, "BtnImageClick", "Register & Download" },
        { "DownBtnImage", { 79, 75, 322, 32 }, false, 314, 40, "", "" },
        { "UpBtnImage", { 103, 11, 322, 32 }, false, 314, 40, "", "" },
    };
    ASSERT_EQ(form.Controls.size(), 5U);
    for (std::size_t i = 0; i < std::size(images); ++i) {
        const auto& image = Control<ImageDesign>(form, i);
        SCOPED_TRACE(image.Name);
        EXPECT_EQ(image.Name, images[i].Name);
        const TRect b = image.Bounds();
        EXPECT_EQ(std::tie(b.Left, b.Top, b.Width, b.Height),
            std::tie(images[i].Bounds.Left, images[i].Bounds.Top, images[i].Bounds.Width, images[i].Bounds.Height));
        EXPECT_EQ(image.Visible, images[i].Visible);
        ASSERT_TRUE(pictures.contains(image.Picture.Name));
        const TBitmap& picture = *pictures.at(image.Picture.Name);
        EXPECT_EQ(picture.Width(), images[i].PictureWidth);
        EXPECT_EQ(picture.Height(), images[i].PictureHeight);
        const TBitmap* larger = picture.DoubleSize();
        ASSERT_NE(larger, nullptr) << "the double-size picture beside it";
        EXPECT_EQ(larger->Width(), 2 * images[i].PictureWidth);
        EXPECT_EQ(larger->Height(), 2 * images[i].PictureHeight);
        EXPECT_EQ(image.OnClick.Name, images[i].OnClick);
        EXPECT_EQ(image.AccessibleName, images[i].AccessibleName);
    }
    // The button starts with the very picture its released holder keeps.
    EXPECT_EQ(Control<ImageDesign>(form, 1).Picture.Name, Control<ImageDesign>(form, 3).Picture.Name);

    const auto& edit = Control<EditDesign>(form, 4);
    EXPECT_EQ(edit.Name, "RegKeyEdit");
    const TRect b = edit.Bounds();
    EXPECT_EQ(std::tie(b.Left, b.Top, b.Width, b.Height), std::make_tuple(95, 175, 274, 18));
    EXPECT_EQ(edit.BorderStyle, TBorderStyle::bsNone);
    EXPECT_TRUE(edit.AutoSelect);
    EXPECT_TRUE(edit.HideSelection);
    EXPECT_EQ(edit.Text, "Enter Key Here....");
    EXPECT_EQ(edit.OnKeyDown.Name, "RegKeyEditKeyDown");
    EXPECT_EQ(edit.AccessibleName, "Registration key");
    EXPECT_EQ(edit.AccessibleDescription, "ENTER REGISTRATION KEY BELOW:");
}

TEST(StoredDesign, TheProgramCarriesTheDesignAndPicturesByteForByte)
{
    for (const char* name : { "main.design", "background.bmp", "released-button.bmp", "pressed-button.bmp",
             "background@2x.bmp", "released-button@2x.bmp", "pressed-button@2x.bmp" }) {
        const auto embedded = EmbeddedFile(name);
        ASSERT_TRUE(embedded) << name;
        // Embedded names carry no folder, so the path on disk is rebuilt: the design lies in app,
        // the pictures in art.
        const std::string path = std::string(name) == "main.design" ? "app/main.design" : std::string("art/") + name;
        const auto onDisk = ReadFile(std::string(SOURCE_DIR) + "/" + path);
        // With four iterators std::equal compares lengths too, so a file that ReadFile couldn't
        // open, and so returned empty, doesn't match embedded bytes.
        EXPECT_TRUE(std::equal(embedded->begin(), embedded->end(), onDisk.begin(), onDisk.end())) << name;
    }
    EXPECT_FALSE(EmbeddedFile("missing.bmp"));
}

// A design of a few lines around one fault.
struct BrokenCase {
    const char* Fault;
    const char* Text;
    int Line;
    const char* Message;
};

const BrokenCase kBrokenDesigns[] = {
    { "unknown form property", "object F: TF\n  Colour = clBtnFace\nend\n", 2, "unknown property 'Colour' of TF" },
    { "unknown control property", "object F: TF\n  object I: TImage\n    Stretch = True\n  end\nend\n", 3,
        "unknown property 'Stretch' of TImage" },
    { "unknown control class", "object F: TF\n\n  object B: TButton\n  end\nend\n", 3,
        "unknown control class 'TButton'" },
    { "unknown value", "object F: TF\n  BorderStyle = bsSizeable\nend\n", 2, "unknown value 'bsSizeable'" },
    { "unknown value of a property no window shows",
        "object F: TF\n  object E: TEdit\n    BevelOuter = bvSpace\n  end\nend\n", 3, "unknown value 'bvSpace'" },
    { "unknown set item", "object F: TF\n  BorderIcons = [biSystemMenu, biHelp]\nend\n", 2, "unknown value 'biHelp'" },
    { "number where text belongs", "object F: TF\n  Caption = 12\nend\n", 2, "expected a quoted text" },
    { "text where number belongs", "object F: TF\n  Left = '12'\nend\n", 2, "expected a number" },
    { "not a boolean", "object F: TF\n  object I: TImage\n    Visible = Yes\n  end\nend\n", 3,
        "expected True or False" },
    { "unclosed text", "object F: TF\n  Caption = 'Tarnovi\nend\n", 2, "closing quote" },
    { "missing picture", "object F: TF\n  object I: TImage\n    Picture = 'nowhere.bmp'\n  end\nend\n", 3,
        "picture 'nowhere.bmp' is not among the embedded files" },
    { "picture that is no bitmap", "object F: TF\n  object I: TImage\n    Picture = 'README.md'\n  end\nend\n", 3,
        "picture 'README.md': not a bitmap file image" },
    { "double size that is no bitmap", "object F: TF\n  object I: TImage\n    Picture = 'art.bmp'\n  end\nend\n", 3,
        "picture 'art.bmp': its double size: not a bitmap file image" },
    { "double size of the wrong size", "object F: TF\n  object I: TImage\n    Picture = 'button.bmp'\n  end\nend\n", 3,
        "picture 'button.bmp': its double size is not twice its width and height" },
    { "missing end", "object F: TF\n  Left = 1\n", 2, "ends before the form's 'end'" },
    { "text after the end", "object F: TF\nend\nend\n", 3, "text after the form's 'end'" },
    { "nonsense line", "object F: TF\n  just words\nend\n", 2, "expected 'object Name: Class'" },
};

// A picture whose double size is some other file, and one whose double size is another 1x one.
PictureFiles BrokenPictures()
{
    using Files = std::map<std::string_view, std::vector<std::uint8_t>>;
    // Static because the returned lookups refer to these maps and hand out spans of their bytes
    // after this function has returned.
    static const Files files {
        { "README.md", ReadFile(std::string(SOURCE_DIR) + "/README.md") },
        { "art.bmp", ReadFile(std::string(SOURCE_DIR) + "/art/background.bmp") },
        { "button.bmp", ReadFile(std::string(SOURCE_DIR) + "/art/released-button.bmp") },
    };
    // Both pictures are found by the first lookup, so the fault lies in the second: README.md for
    // art.bmp, and for button.bmp, 314 by 40, a picture of 450 by 300 where 628 by 80 is due.
    static const Files doubleSizes {
        { "art.bmp", ReadFile(std::string(SOURCE_DIR) + "/art/README.md") },
        { "button.bmp", ReadFile(std::string(SOURCE_DIR) + "/art/background.bmp") },
    };
    // Turns a map into a lookup. The inner lambda refers to the map itself, not to this parameter,
    // so it stays valid when the outer lambda is gone.
    auto in = [](const Files& from) {
        return [&from](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
            const auto found = from.find(name);
            // An unknown name gives no value instead of an exception; the case with 'nowhere.bmp'
            // depends on it.
            if (found == from.end())
                return std::nullopt;
            return std::span<const std::uint8_t>(found->second);
        };
    };
    return { in(files), in(doubleSizes) };
}

class BrokenDesignTest : public testing::TestWithParam<BrokenCase> { };

// The pictures are resolved once the design is read, as a form does.
TEST_P(BrokenDesignTest, FailsNamingTheLine)
{
    const auto& c = GetParam();
    try {
        // Reading and resolving share one try block, since a row may fail in either. The design is
        // a temporary that lives until LoadPictures returns.
        LoadPictures(ReadDesign(c.Text, "test.design"), BrokenPictures());
        FAIL() << "no error for: " << c.Fault;
    } catch (const DesignError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the name and line. The fault itself may stand anywhere in it.
        EXPECT_EQ(message.rfind("test.design:" + std::to_string(c.Line) + ": ", 0), 0U) << message;
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenDesignTest, testing::ValuesIn(kBrokenDesigns),
    [](const auto& info) { return CaseName(info.param.Fault); });

// The class side of binding: the launcher window's fields and handlers, as plain names.
Published LauncherFormClass()
{
    // Static so that the addresses put into the Published stay valid after the return. The
    // pointers are null: the checks here need the kind of each field, not a control behind it.
    static TImage* image = nullptr;
    static TEdit* edit = nullptr;
    return LauncherClass({ &image, &image, &image, &image, &edit }, {});
}

// Changes the first occurrence of from in the stored design, reads the result and binds it to cls,
// giving the error text or "no error". Two empty strings leave the design as it is, since an empty
// text is found at 0 and replaced by nothing.
std::string BindingError(const std::string& from, const std::string& to, const Published& cls = LauncherFormClass())
{
    std::string text = SourceText("app/main.design");
    const auto at = text.find(from);
    // A failed expectation doesn't stop the run, but replace then throws std::out_of_range for
    // npos, so an unchanged design is never checked in its place.
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    try {
        CheckBindings(ReadFromSource(text), cls);
    } catch (const DesignError& e) {
        return e.what();
    }
    return "no error";
}

TEST(StoredDesign, EachPictureCarriesTheDoubleSizeThatLiesBesideIt)
{
    for (const auto& [picture, doubleSize] : { std::pair { "background.bmp", "background@2x.bmp" },
             { "released-button.bmp", "released-button@2x.bmp" }, { "pressed-button.bmp", "pressed-button@2x.bmp" } }) {
        const auto carried = EmbeddedDoubleSize(picture);
        ASSERT_TRUE(carried) << picture;
        // Equal addresses mean that both lookups lead to the same embedded bytes, not to a second
        // copy.
        EXPECT_EQ(carried->data(), EmbeddedFile(doubleSize)->data()) << picture;
    }
    EXPECT_FALSE(EmbeddedDoubleSize("main.design"));
    EXPECT_FALSE(EmbeddedDoubleSize("background@2x.bmp"));
}

// Where a binding error names the stored design's line that holds this text.
std::string At(const std::string& text)
{
    const std::string design = SourceText("app/main.design");
    // The newlines before the first occurrence give the line: text on the third line has two
    // before it, so 3. The text must occur in the stored design, or there is no position to count
    // to.
    const auto before = design.begin() + static_cast<std::ptrdiff_t>(design.find(text));
    return "test.design:" + std::to_string(1 + std::count(design.begin(), before, '\n')) + ": ";
}

TEST(Binding, TheStoredDesignMatchesItsClass)
{
    EXPECT_EQ(BindingError("", ""), "no error");
}

TEST(Binding, FailsNamingTheLineOfAMismatch)
{
    struct Mismatch {
        std::string From;
        std::string To;
        std::string Fault;
    };
    // Each replacement stays on its line, so line numbers in the changed design still match those
    // At counts in the stored one. Swapping the two handlers tests their signatures, as both names
    // exist; BtnImage likewise is a control, but not a text field.
    const Mismatch mismatches[] = {
        { "OnShow = FormShow", "OnShow = FormShown", "the form class has no 'FormShown'" },
        { "OnClick = BtnImageClick", "OnClick = RegKeyEditKeyDown",
            "'RegKeyEditKeyDown' is not a notify handler (Sender)" },
        { "OnKeyDown = RegKeyEditKeyDown", "OnKeyDown = BtnImageClick",
            "'BtnImageClick' is not a key handler (Sender, Key, Shift)" },
        { "object UpBtnImage: TImage", "object UpButton: TImage", "the form class has no 'UpButton'" },
        { "ActiveControl = RegKeyEdit", "ActiveControl = BtnImage",
            "the active control 'BtnImage' is not a text field of this form" },
    };
    for (const auto& m : mismatches)
        EXPECT_EQ(BindingError(m.From, m.To), At(m.From) + m.Fault);
}

TEST(Binding, FailsWhenTheClassExpectsAnotherKindOrMoreControls)
{
    static TImage* image = nullptr;
    Published imageForEdit = LauncherFormClass();
    imageForEdit.Fields["RegKeyEdit"] = &image;
    EXPECT_EQ(BindingError("", "", imageForEdit), At("object RegKeyEdit: TEdit") + "'RegKeyEdit' is not a TEdit field");
    Published extraField = LauncherFormClass();
    // No control in the design can be blamed for a field it lacks, so the error is placed on the
    // form's own line.
    extraField.Fields["LogoImage"] = &image;
    EXPECT_EQ(
        BindingError("", "", extraField), At("object Form1") + "the design has no control for the field 'LogoImage'");
}

} // namespace
