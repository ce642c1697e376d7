#pragma once

#include "platform/bitmap.h"
#include "platform/design.h"
#include "platform/types.h"

#include <memory>
#include <string>

class TForm;

class TControl : public TObject {
public:
    const std::string Name;
    const TRect BoundsRect;
    const bool Visible;
    const std::string AccessibleName;
    const std::string AccessibleDescription;

protected:
    TControl(TForm& parent, const ControlDesign& design)
        : Name(design.Name)
        , BoundsRect(design.Bounds())
        , Visible(design.Visible)
        , AccessibleName(design.AccessibleName)
        , AccessibleDescription(design.AccessibleDescription)
        , Parent(parent)
    {
    }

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
    TEdit(TForm& parent, const EditDesign& design);
    ~TEdit() override;

    std::string Text() const;
    TKeyEvent OnKeyDown;

private:
    friend struct BackendAccess; // the native field and its key input are the backend's

    struct Native;
    std::unique_ptr<Native> native_;
};
