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

void RequireControlHandlers(const ImageDesign& d, const Published& p, std::string_view f)
{
    RequireHandler<TNotifyEvent>(p, d.OnClick, f, "a notify handler (Sender)");
}

void RequireControlHandlers(const EditDesign& d, const Published& p, std::string_view f)
{
    RequireHandler<TKeyEvent>(p, d.OnKeyDown, f, "a key handler (Sender, Key, Shift)");
}

template <class Design> using ControlOf = std::conditional_t<std::is_same_v<Design, ImageDesign>, TImage, TEdit>;

const ControlDesign& Common(const AnyControlDesign& control)
{
    return std::visit([](const auto& d) -> const ControlDesign& { return d; }, control);
}

} // namespace

void CheckBindings(const FormDesign& design, const Published& published)
{
    RequireHandler<TNotifyEvent>(published, design.OnShow, design.FileName, "a notify handler (Sender)");
    for (const auto& control : design.Controls) {
        std::visit(
            [&](const auto& d) {
                using Control = ControlOf<std::decay_t<decltype(d)>>;
                RequireKind<Control**>(published.Fields, { d.Name, d.Line }, design.FileName,
                    std::is_same_v<Control, TImage> ? "a TImage field" : "a TEdit field");
                RequireControlHandlers(d, published, design.FileName);
            },
            control);
    }
    auto isControl = [&](const std::string& name, bool editOnly) {
        return std::any_of(design.Controls.begin(), design.Controls.end(), [&](const AnyControlDesign& c) {
            return Common(c).Name == name && (!editOnly || std::holds_alternative<EditDesign>(c));
        });
    };
    for (const auto& field : published.Fields)
        if (!isControl(field.first, false))
            throw DesignError(
                design.FileName, design.Line, "the design has no control for the field '" + field.first + "'");
    if (!design.ActiveControl.Empty() && !isControl(design.ActiveControl.Name, true))
        throw DesignError(design.FileName, design.ActiveControl.Line,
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
            auto& made = *images_.emplace_back(new TImage(*this, *image));
            controls_.emplace_back(&made);
            made.OnClick = notify(image->OnClick);
            *std::get<TImage**>(published.Fields.find(image->Name)->second) = &made;
        } else {
            const auto& edit = std::get<EditDesign>(control);
            auto* made = new TEdit(*this, edit);
            controls_.emplace_back(made);
            if (!edit.OnKeyDown.Empty())
                made->OnKeyDown = std::get<TKeyEvent>(published.Methods.find(edit.OnKeyDown.Name)->second);
            *std::get<TEdit**>(published.Fields.find(edit.Name)->second) = made;
            if (design.ActiveControl.Name == edit.Name)
                SetActiveControl(*made);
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
