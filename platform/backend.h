#pragma once

// What the neutral layer and its backends share and a form's author never sees: app/ does not
// include this.

#include "platform/form.h"

#include <functional>
#include <string>
#include <vector>

// Calls a handler bound from the design. When it throws, showFailure is given what went wrong and
// the call returns: the program goes on, and no exception unwinds through the toolkit's frames.
void CallHandler(const std::function<void()>& handler, const std::function<void(const std::string&)>& showFailure);

// The platform's error box over the form, titled with the application's title; each backend
// shows its own.
void ShowErrorBox(const TForm& form, const std::string& message);

struct BackendAccess {
    using FormNative = TForm::Native;
    using EditNative = TEdit::Native;

    static FormNative& NativeOf(const TForm& form) { return *form.native_; }
    static EditNative& NativeOf(const TEdit& edit) { return *edit.native_; }
    // The picture controls, bottom first, as the backend paints them.
    static const std::vector<TImage*>& Images(const TForm& form) { return form.images_; }
    // Asks for a repaint of part of the form's client area; the backend's own.
    static void Invalidate(TForm& form, const TRect& area);

    // What the backend reports; each runs the handler that the design bound to it, if any.
    static void Showing(TForm& form);
    static void MouseDown(TForm& form, TPoint at, bool secondOfDoubleClick);
    static void MouseUp(TForm& form, TPoint at);
    // A complete click on a picture control, whether the mouse made it or assistive technology
    // pressed it.
    static void Click(TForm& form, TImage& image);
    // Before the field's own handling; false when the handler set the key to 0, and then the
    // key stroke does not go on to the field.
    static bool KeyDown(TEdit& edit, Word key, TShiftState shift);

private:
    // The one way in for handlers bound from the design.
    static void Dispatch(const TForm& form, const std::function<void()>& handler);
};
