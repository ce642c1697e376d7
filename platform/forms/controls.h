#pragma once

#include "platform/readers/bitmap.h"
#include "platform/types.h"

#include <memory>
#include <string>

class TForm;
class NativeField;
class NativeWindow;
struct ControlDesign;
struct EditDesign;
struct ImageDesign;

class TControl : public TObject {
public:
    const std::string Name;
    const TRect BoundsRect;
    const bool Visible;
    const std::string AccessibleName;
    const std::string AccessibleDescription;

protected:
    TControl(TForm& parent, const ControlDesign& design);

    TForm& Parent;
};

// A picture control. It has no window of its own: its form paints it in stacking order and
// hands it the clicks that land in its rectangle.
class TImage : public TControl {
public:
    TImage(TForm& parent, const ImageDesign& design);

    TPicture Picture;
    TNotifyEvent OnClick;
};

// The single-line text field, a native child window of its form.
class TEdit : public TControl {
public:
    TEdit(TForm& parent, const EditDesign& design, NativeWindow& window);
    ~TEdit() override;

    std::string Text() const;
    // Makes it the control that has the focus whenever its window is active.
    void SetFocus();
    TKeyEvent OnKeyDown;

private:
    struct Events;

    const bool autoSelect_;
    const int maxLength_;
    bool isFocusedControl_ = false; // stays so while the window is merely inactive
    std::unique_ptr<Events> events_;
    std::unique_ptr<NativeField> native_;
};
