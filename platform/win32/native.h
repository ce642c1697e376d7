#pragma once

// The Win32 shapes behind the neutral classes; only this backend sees them.
//
// | what backend.h asks for         | here                                                   |
// |---------------------------------|--------------------------------------------------------|
// | NativeWindow                    | Win32Window: a window class of our own, GDI painting   |
// | NativeField                     | the system's EDIT control, subclassed                  |
// | NativeApplication               | a hidden application window owning the task bar entry  |
// | AskForTurn                      | a message posted to the window                         |
// | desktop area, frame margins     | the virtual screen; AdjustWindowRectExForDpi           |
// | OpenWithDefaultHandler          | ShellExecuteW "open", owned by the application window  |
// | WriteNotice                     | nowhere: a Windows program has no console              |
// | ShowFailure                     | a message box                                          |
// | ShowErrorBox                    | MessageBox owned by the window, centred on it (a hook) |
// | PasteRefused                    | WM_PASTE (ctrl+v, the menu, shift+Insert)              |
// | screen readers                  | MSAA: our client object around the system's            |
//
// Where it differs: no FocusLost (the window's own activation keeps the field's focus); the
// scale is the monitor's, followed when the window moves to another (WM_DPICHANGED).

#include "platform/backend.h"
#include "platform/readers/design.h"
#include "platform/screen/scale.h"
#include "platform/screen/screen_picture.h"
#include "platform/win32/dpi.h"

#include <windows.h>

#include <string>
#include <vector>

class ClientObject;

// What a window keeps of each of its fields: the design's place, to put it at the window's
// scale, and what screen readers are told of it.
struct FieldPlace {
    HWND Window = nullptr;
    TRect Bounds;
    bool Visible = true;
    std::string AccessibleName;
    std::string AccessibleDescription;
};

class Win32Window final : public NativeWindow {
public:
    Win32Window(FormEvents& events, const FormDesign& design, const FormLayout& layout);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // The window's own, from its handle; null once it is going.
    static Win32Window* Of(HWND window);

    void SetCaption(const std::string& caption) override;
    // The task bar entry shows up first, then the show handler runs, then the window is placed
    // and drawn: its caption is already the one it is first seen with.
    void Show() override;
    // The first showing as the program was started to: SW_SHOWNORMAL or SW_SHOWMAXIMIZED.
    void ShowAs(int command);
    void Invalidate(const TRect& area) override;
    void UpdateNow() override;
    void AskForTurn() override;
    TWindowHandle Handle() const override { return reinterpret_cast<TWindowHandle>(window_); }
    void ShowErrorBox(const std::string& title, const std::string& message) override;
    std::unique_ptr<NativeField> CreateField(FieldEvents& events, const EditDesign& design) override;

    HWND Window() const { return window_; }
    TScale Scale() const { return pictures_.Scale(); }
    const FormLayout& Layout() const { return layout_; }
    const std::vector<FieldPlace>& Fields() const { return fields_; }
    // Takes in a field just made, and puts it at its place and in the window's font.
    void AddField(const EditDesign& design, HWND field);
    // Where the focus goes whenever the window is activated.
    void SetActiveControl(HWND field) { activeControl_ = field; }
    // What screen readers hold of the window, made when one first asks; null before.
    ClientObject* Accessible() const { return accessible_; }
    void SetAccessible(ClientObject* object) { accessible_ = object; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the message was handled here, and its result.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Mouse(UINT message, LPARAM lParam);
    // The window moved to a monitor of another density, or was made on one: the frame, the
    // fields, the font and the pictures take its scale; the window takes the place the system
    // suggests, if any.
    void Rescale(TScale scale, const RECT* suggested);
    // The outer size of the window at a scale, with the frame the system draws there.
    SIZE OuterSize(TScale scale) const;
    void PlaceAtDesktopCentre();
    // Gives a field its place and the window's font at the window's scale.
    void PlaceField(const FieldPlace& field) const;
    // Paints the update area: every visible picture, top first, then the window's colour where
    // none lies.
    void Paint();
    // Draws the picture where the clip leaves room, then takes the area it covered out of the clip.
    void DrawPicture(HDC dc, const PictureLayout& image);

    FormEvents& events_;
    const FormLayout& layout_;
    HWND window_ = nullptr;
    DWORD style_ = 0;
    SIZE designClient_ {};
    TFontDesign fontDesign_;
    ScreenPictures pictures_; // for the scale of the monitor the window is on
    HFONT font_ = nullptr; // the design's font at the window's scale
    std::vector<FieldPlace> fields_;
    HWND activeControl_ = nullptr;
    int colour_ = COLOR_BTNFACE;
    int showCommand_ = SW_SHOWNORMAL;
    bool centreOnDesktop_ = false;
    bool shown_ = false;
    ClientObject* accessible_ = nullptr;
};

HWND ApplicationWindow();
// The title the application was last given; empty before the first.
const std::string& ApplicationTitle();
// The window the application runs, whose closing ends the program; null until it runs.
HWND MainWindow();
// The program's icon at the system's size for the given metric (SM_CXICON or SM_CXSMICON).
HICON ProgramIcon(int metric);
// Ends the program when a window the backend needs could not be made.
[[noreturn]] void FailToCreate(const char* window);
