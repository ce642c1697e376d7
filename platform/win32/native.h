#pragma once

// The Win32 shapes behind the neutral classes; only this backend sees them.

#include "platform/backend.h"
#include "platform/design.h"
#include "platform/scale.h"
#include "platform/screen_picture.h"
#include "platform/win32/dpi.h"

#include <windows.h>

#include <map>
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
    Win32Window(FormEvents& events, const FormDesign& design);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // The window's own, from its handle; null once it is going.
    static Win32Window* Of(HWND window);

    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    // The task bar entry shows up first, then the show handler runs, then the window is placed
    // and drawn: its caption is already the one it is first seen with.
    void Show() override;
    void Invalidate(const TRect& area) override;
    void UpdateNow() override;
    TWindowHandle Handle() const override { return reinterpret_cast<TWindowHandle>(Window); }
    void ShowErrorBox(const std::string& title, const std::string& message) override;
    std::unique_ptr<NativeField> CreateField(FieldEvents& events, const EditDesign& design) override;

    // Takes in a field just made, and puts it at its place and in the window's font.
    void AddField(const EditDesign& design, HWND field);
    // The window moved to a monitor of another density, or was made on one: the frame, the
    // fields, the font and the pictures take its scale; the window takes the place the system
    // suggests, if any.
    void Rescale(TScale scale, const RECT* suggested);
    // The outer size of the window at a scale, with the frame the system draws there.
    SIZE OuterSize(TScale scale) const;

    FormEvents& Events;
    HWND Window = nullptr;
    DWORD Style = 0;
    TScale Scale; // of the monitor the window is on
    SIZE DesignClient {};
    TFontDesign FontDesign;
    HFONT Font = nullptr; // the design's font at the window's scale
    std::vector<FieldPlace> Fields;
    std::map<const TBitmap*, TScreenPicture> Pictures; // converted for the window's scale
    HWND ActiveControl = nullptr; // where the focus goes whenever the window is activated
    int Colour = COLOR_BTNFACE;
    int ShowCommand = SW_SHOWNORMAL;
    bool CentreOnDesktop = false;
    bool Shown = false;
    bool Closed = false; // a press asked for now does nothing
    ClientObject* Accessible = nullptr; // made when a screen reader first asks
};

HWND ApplicationWindow();
// The window the application runs, whose closing ends the program; null until it runs.
HWND MainWindow();
// The program's icon at the system's size for the given metric (SM_CXICON or SM_CXSMICON).
HICON ProgramIcon(int metric);
// Paints the form's update area: its colour, then every visible picture, bottom first.
void PaintForm(Win32Window& form, HWND window);
// Gives a field its place and the window's font at the window's scale.
void PlaceField(const Win32Window& form, const FieldPlace& field);
// Ends the program when a window the backend needs could not be made.
[[noreturn]] void FailToCreate(const char* window);
