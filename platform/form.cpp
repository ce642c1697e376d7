/*
 * Turns an embedded design into a form's live controls and carries window events to their
 * handlers. LoadDesign parses the design, has CheckBindings match it against what the form class
 * publishes, then creates the controls and stores their addresses in the form's fields; the
 * lookups done while creating them rely on that check. Later the BackendAccess functions take
 * presses, key strokes and the first showing, pick the control concerned and run its handler
 * through CallHandler, so that an exception ends in an error box.
 */
#include "platform/form.h"

#include "platform/backend.h"
#include "platform/embedded.h"

#include <algorithm>
#include <exception>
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

// Looks the name up and tests which alternative its variant holds, so an unknown name and a name
// of the wrong kind give different errors, both at the design line that used it.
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

const ControlDesign& Common(const AnyControlDesign& control)
{
    // The return type is spelled out because the lambda would otherwise return a copy, and the
    // reference handed on would dangle.
    return std::visit([](const ControlDesign& common) -> const ControlDesign& { return common; }, control);
}

bool HasControl(const FormDesign& design, const std::string& name, bool textFieldOnly)
{
    return std::any_of(design.Controls.begin(), design.Controls.end(), [&](const AnyControlDesign& control) {
        return Common(control).Name == name && (!textFieldOnly || std::holds_alternative<EditDesign>(control));
    });
}

// Only called once CheckBindings has found the handler of the right kind, or none.
template <class Handler> Handler BoundHandler(const Published& published, const DesignReference& reference)
{
    return reference.Empty() ? Handler {} : std::get<Handler>(published.Methods.find(reference.Name)->second);
}

// The published entry is the address of the form's own pointer, so writing through it sets that
// member. The name must have passed CheckBindings: the result of find is not tested here.
template <class Control> void BindField(const Published& published, const std::string& name, Control* control)
{
    *std::get<Control**>(published.Fields.find(name)->second) = control;
}

// Searches from the back because the images come in stacking order, bottom first: where pictures 0
// and 1 overlap, 1 is found. A visible picture without a click handler still covers those below
// it.
TImage* ImageAt(const std::vector<TImage*>& images, TPoint at)
{
    const auto hit = std::find_if(images.rbegin(), images.rend(),
        [&](const TImage* image) { return image->Visible && image->BoundsRect.Contains(at); });
    return hit == images.rend() ? nullptr : *hit;
}

} // namespace

void CheckBindings(const FormDesign& design, const Published& published)
{
    const std::string_view file = design.FileName;
    RequireHandler<TNotifyEvent>(published, design.OnShow, file, kNotifyHandler);
    for (const auto& control : design.Controls)
        std::visit(Overloaded {
                       [&](const ImageDesign& image) {
                           RequireKind<TImage**>(published.Fields, { image.Name, image.Line }, file, "a TImage field");
                           RequireHandler<TNotifyEvent>(published, image.OnClick, file, kNotifyHandler);
                       },
                       [&](const EditDesign& edit) {
                           RequireKind<TEdit**>(published.Fields, { edit.Name, edit.Line }, file, "a TEdit field");
                           RequireHandler<TKeyEvent>(published, edit.OnKeyDown, file, kKeyHandler);
                       },
                   },
            control);
    // The other direction: a published field with no control would never be set by LoadDesign.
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
    // Set after the first Assign, so loading the design's picture cannot ask for a repaint through
    // it. It captures this, so the image must stay at its address; controls_ holds it by pointer.
    Picture.OnChange = [this] { BackendAccess::Invalidate(Parent, BoundsRect); };
}

void TForm::LoadDesign(std::string_view designFile, const Published& published)
{
    const FormDesign design = ReadDesign(DesignText(designFile), designFile, EmbeddedFile);
    // Comes before CreateNative, so that a design that does not fit the class throws with no
    // control made and no field set.
    CheckBindings(design, published);
    CreateNative(design);
    OnShow = BoundHandler<TNotifyEvent>(published, design.OnShow);
    for (const auto& control : design.Controls)
        std::visit(Overloaded {
                       [&](const ImageDesign& image) {
                           auto made = std::make_unique<TImage>(*this, image);
                           made->OnClick = BoundHandler<TNotifyEvent>(published, image.OnClick);
                           BindField(published, image.Name, made.get());
                           // images_ only points at what controls_ owns; the plain pointer is
                           // taken before the move empties made.
                           images_.push_back(made.get());
                           controls_.push_back(std::move(made));
                       },
                       [&](const EditDesign& edit) {
                           auto made = std::make_unique<TEdit>(*this, edit);
                           made->OnKeyDown = BoundHandler<TKeyEvent>(published, edit.OnKeyDown);
                           BindField(published, edit.Name, made.get());
                           if (design.ActiveControl.Name == edit.Name)
                               SetActiveControl(*made);
                           controls_.push_back(std::move(made));
                       },
                   },
            control);
}

void CallHandler(const std::function<void()>& handler, const std::function<void(const std::string&)>& showFailure)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        showFailure(failure.what());
    } catch (...) {
        showFailure("An unexpected failure stopped this action.");
    }
}

void BackendAccess::Dispatch(const TForm& form, const std::function<void()>& handler)
{
    CallHandler(handler, [&](const std::string& message) { ShowErrorBox(form, message); });
}

void BackendAccess::Showing(TForm& form)
{
    if (form.OnShow)
        Dispatch(form, [&] { form.OnShow(&form); });
}

void BackendAccess::MouseDown(TForm& form, TPoint at, bool secondOfDoubleClick)
{
    // The second press of a double click is not the start of a click.
    form.mouseDownOn_ = secondOfDoubleClick ? nullptr : ImageAt(form.images_, at);
}

void BackendAccess::MouseUp(TForm& form, TPoint at)
{
    // Cleared before the handler runs, so one press gives at most one click. The release need only
    // fall in the pressed picture's rectangle, even where another picture lies on top.
    TImage* pressed = std::exchange(form.mouseDownOn_, nullptr);
    if (pressed && pressed->BoundsRect.Contains(at))
        Click(form, *pressed);
}

void BackendAccess::Click(TForm& form, TImage& image)
{
    if (image.OnClick)
        Dispatch(form, [&] { image.OnClick(&image); });
}

// The handler takes a key by setting it to 0: with 13 pressed, 0 afterwards returns false and 13
// returns true. If the handler throws, whatever key holds by then decides.
bool BackendAccess::KeyDown(TEdit& edit, Word key, TShiftState shift)
{
    if (!edit.OnKeyDown)
        return true;
    const Word pressed = key;
    Dispatch(edit.Parent, [&] { edit.OnKeyDown(&edit, key, shift); });
    // A key the backend has no code for comes as 0 already; only a key the handler took stops.
    return pressed == 0 || key != 0;
}
