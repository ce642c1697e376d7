#pragma once

// The contract between the neutral window layer and a backend; a backend sees nothing else of
// the forms. What a backend reads: the layout the form hands it, as plain data. What comes in:
// calls named for what happened, which the neutral layer implements and decides on, and which
// are a backend's only calls into it. What a backend provides: a native window, a native field,
// the application, and from platform/desktop/ opening an address and telling the user. Each item
// is described here once. A form's author never sees it: app/ does not include this.

#include "platform/desktop/failure.h"
#include "platform/desktop/open_address.h"
#include "platform/desktop/user_notice.h"
#include "platform/types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
struct EditDesign;
struct FormDesign;

// --- What a backend reads -------------------------------------------------------------------

// A picture control as its window shows it, in design pixels of the client area.
struct PictureLayout {
    TRect BoundsRect;
    bool Visible = true;
    // The stored picture shown now, with its double size where the program carries one; null
    // for none. It changes when the control's picture does, and the area is then invalidated.
    const TBitmap* Bitmap = nullptr;
    // A click on it runs the handler its design binds: screen readers are told of it as a push button.
    bool TakesClicks = false;
    // What screen readers announce: what it is for, and the text shown near it.
    std::string AccessibleName;
    std::string AccessibleDescription;
};

// What a window shows, as its form lays it out: a backend paints from it and tells screen readers
// of it. The form keeps it for as long as the window lives.
struct FormLayout {
    std::vector<PictureLayout> Pictures; // bottom first

    // The places among Pictures of those screen readers are told of as push buttons: the
    // visible ones that take clicks, bottom first.
    std::vector<std::size_t> PressablePictures() const
    {
        std::vector<std::size_t> places;
        for (std::size_t place = 0; place < Pictures.size(); ++place)
            if (Pictures[place].Visible && Pictures[place].TakesClicks)
                places.push_back(place);
        return places;
    }
};

// --- What comes in: the neutral layer implements these, a backend reports to them ----------

// What happened to a window, as its backend reports it.
class FormEvents {
public:
    // While the window is shown for the first time, before it is first drawn.
    virtual void Showing() = 0;
    // The left button, at a point in design pixels of the client area.
    virtual void MouseDown(TPoint at, bool secondOfDoubleClick) = 0;
    virtual void MouseUp(TPoint at) = 0;
    // Assistive technology asked for a picture to be pressed, by its place in the layout's
    // pictures. It is carried out in a turn of the event loop of its own, which the window is
    // asked for (NativeWindow::AskForTurn); a place beyond the layout's presses nothing.
    virtual void PressAsked(std::size_t picture) = 0;
    // The turn the window asked for has come.
    virtual void TurnCame() = 0;
    // The window was closed: by its user, the window manager or the system.
    virtual void Closed() = 0;

protected:
    ~FormEvents() = default;
};

// A text field's events.
class FieldEvents {
public:
    // Before the field's own handling, with the backend's virtual key code (0 where it has
    // none); false when the key stroke must not go on to the field, nor its character.
    virtual bool KeyDown(Word key, TShiftState shift) = 0;
    // byClick: the mouse put the focus there, and places the caret itself.
    virtual void FocusGained(bool byClick) = 0;
    // windowKeepsIt: only the window went inactive, or a popup of it took the focus; the field
    // stays the window's focused control.
    virtual void FocusLost(bool windowKeepsIt) = 0;
    // A paste that the field could not hold whole was not made: the field is as it was. Told
    // after the event that asked for it has been handled.
    virtual void PasteRefused() = 0;

protected:
    ~FieldEvents() = default;
};

// What happened to the application, as its backend reports it.
class ApplicationEvents {
public:
    // The platform cannot go on: the program words the failure and ends, exit code 1.
    [[noreturn]] virtual void CannotGoOn(const PlatformFailure& failure) = 0;

protected:
    ~ApplicationEvents() = default;
};

// --- What a backend provides ----------------------------------------------------------------

// The single-line text field, a native child of its window.
class NativeField {
public:
    virtual ~NativeField() = default;
    // What the field holds now, as UTF-8.
    virtual std::string Text() const = 0;
    // Becomes the control that has the focus whenever its window is active.
    virtual void Focus() = 0;
    virtual void SelectAll() = 0;
};

// A fixed window that paints its form's layout and holds its fields.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // The text of the window's title bar.
    virtual void SetCaption(const std::string& caption) = 0;
    // Reports Showing the first time; later calls bring the window back.
    virtual void Show() = 0;
    // Marks part of the client area for repainting.
    virtual void Invalidate(const TRect& area) = 0;
    // Carries out the pending repaints at once, so that they reach the screen now.
    virtual void UpdateNow() = 0;
    // Reports TurnCame once, from the event loop, after what is already waiting there.
    virtual void AskForTurn() = 0;
    // The window as the system names it; the same for as long as the window lives.
    virtual TWindowHandle Handle() const = 0;
    // The platform's standard error box over the window; returns once it is closed.
    virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
    // A field in the window from its design, which reports to events.
    virtual std::unique_ptr<NativeField> CreateField(FieldEvents& events, const EditDesign& design) = 0;
};

// The program's main window is named by its handle, 0 while there is none.
class NativeApplication {
public:
    virtual ~NativeApplication() = default;
    // The title of the program's task bar entry, set again whenever it changes: the backend keeps
    // it to name the program wherever else it must (to screen readers, over a failure's box).
    virtual void SetTitle(const std::string& title, TWindowHandle mainWindow) = 0;
    // Shows the main window as the program was started to, and dispatches messages until it is
    // closed.
    virtual void Run(TWindowHandle mainWindow) = 0;
    // The application's own window, which owns the others; 0 where the toolkit has none.
    virtual TWindowHandle Handle() const = 0;
};

// Brings up the windowing system, which reports to events from then on.
std::unique_ptr<NativeApplication> CreateNativeApplication(ApplicationEvents& events);
// A window from its design, still hidden, showing what the layout holds.
std::unique_ptr<NativeWindow> CreateNativeWindow(
    FormEvents& events, const FormDesign& design, const FormLayout& layout);
