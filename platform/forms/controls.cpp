#include "platform/forms/controls.h"

#include "platform/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/handler_call.h"
#include "platform/readers/design.h"

#include <string>
#include <utility>

namespace {

// The window's only tab stop: Tab and Shift+Tab have nowhere to go, and Escape has nothing to
// cancel. With Ctrl or Alt, Tab is no move of the focus.
bool IsInert(Word key, TShiftState shift)
{
    return key == vkEscape || (key == vkTab && (shift & (ssCtrl | ssAlt)) == 0);
}

std::string PasteTooLongMessage(int maxLength)
{
    return "The pasted text is longer than the " + std::to_string(maxLength)
        + " characters this field holds, so nothing was pasted. Copy only what belongs in the field, then paste "
          "again.";
}

} // namespace

TControl::TControl(TForm& parent, const ControlDesign& design)
    : Name(design.Name)
    , BoundsRect(design.Bounds())
    , Visible(design.Visible)
    , AccessibleName(design.AccessibleName)
    , AccessibleDescription(design.AccessibleDescription)
    , Parent(parent)
{
}

TImage::TImage(TForm& parent, const ImageDesign& design)
    : TControl(parent, design)
{
}

struct TEdit::Events final : FieldEvents {
    explicit Events(TEdit& edit)
        : Edit(edit)
    {
    }

    bool KeyDown(Word key, TShiftState shift) override
    {
        const Word pressed = key;
        if (Edit.OnKeyDown)
            Dispatch(Edit.Parent, [&] { Edit.OnKeyDown(&Edit, key, shift); });
        // A key the backend has no code for comes as 0 already; only a key the handler took stops.
        const bool taken = pressed != 0 && key == 0;
        return !taken && !IsInert(pressed, shift);
    }

    void FocusGained(bool byClick) override
    {
        const bool becomesFocusedControl = !std::exchange(Edit.isFocusedControl_, true);
        // Coming back to an inactive window keeps caret and selection; a click places the caret.
        if (Edit.autoSelect_ && becomesFocusedControl && !byClick)
            Edit.native_->SelectAll();
    }

    void FocusLost(bool windowKeepsIt) override
    {
        if (!windowKeepsIt)
            Edit.isFocusedControl_ = false;
    }

    // Nothing was cut: the field is as it was, and the user learns why the paste did nothing.
    void PasteRefused() override { Edit.Parent.ShowErrorBox(PasteTooLongMessage(Edit.maxLength_)); }

    TEdit& Edit;
};

TEdit::TEdit(TForm& parent, const EditDesign& design, NativeWindow& window)
    : TControl(parent, design)
    , autoSelect_(design.AutoSelect)
    , maxLength_(design.MaxLength)
    , events_(std::make_unique<Events>(*this))
    , native_(window.CreateField(*events_, design))
{
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    return native_->Text();
}

void TEdit::SetFocus()
{
    native_->Focus();
}
