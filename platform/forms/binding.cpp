/*
 * Compares a parsed design with the fields and methods a form class publishes and throws a
 * DesignError at the first mismatch; it changes neither. CheckBindings goes from the design to the
 * class for handlers and controls, then from the class back to the design for fields, so the two
 * sets of control names must agree. Published methods that the design does not name pass without
 * an error.
 */
#include "platform/forms/binding.h"

#include <algorithm>

namespace {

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
    // Goes through a pointer so that the visitor yields the design's own object; returning by
    // value would leave a reference to a dead copy.
    return *std::visit([](const ControlDesign& common) { return &common; }, control);
}

bool HasControl(const FormDesign& design, const std::string& name, bool textFieldOnly)
{
    return std::any_of(design.Controls.begin(), design.Controls.end(), [&](const AnyControlDesign& control) {
        return Common(control).Name == name && (!textFieldOnly || std::holds_alternative<EditDesign>(control));
    });
}

} // namespace

void CheckBindings(const FormDesign& design, const Published& published)
{
    const std::string_view file = design.FileName;
    RequireHandler<TNotifyEvent>(published, design.OnShow, file, kNotifyHandler);
    for (const auto& control : design.Controls)
        std::visit(Overloaded {
                       [&](const ImageDesign& image) {
                           // The control's own name and line are passed as the reference, so an
                           // error points at the control in the design.
                           RequireKind<TImage**>(published.Fields, { image.Name, image.Line }, file, "a TImage field");
                           RequireHandler<TNotifyEvent>(published, image.OnClick, file, kNotifyHandler);
                       },
                       [&](const EditDesign& edit) {
                           RequireKind<TEdit**>(published.Fields, { edit.Name, edit.Line }, file, "a TEdit field");
                           RequireHandler<TKeyEvent>(published, edit.OnKeyDown, file, kKeyHandler);
                       },
                   },
            control);
    for (const auto& field : published.Fields)
        if (!HasControl(design, field.first, false))
            throw DesignError(file, design.Line, "the design has no control for the field '" + field.first + "'");
    // An empty name is accepted; one that names a picture is refused, as HasControl counts only
    // text fields here.
    if (!design.ActiveControl.Empty() && !HasControl(design, design.ActiveControl.Name, true))
        throw DesignError(file, design.ActiveControl.Line,
            "the active control '" + design.ActiveControl.Name + "' is not a text field of this form");
}
