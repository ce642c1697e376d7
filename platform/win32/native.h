#pragma once

// The Win32 shapes behind the neutral classes; only this backend sees them.

#include "platform/backend.h"
#include "platform/design.h"

#include <windows.h>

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

    FormEvents& Events;
    HWND Window = nullptr;
    HFONT Font = nullptr;
    HWND ActiveControl = nullptr; // where the focus goes whenever the window is activated
    int Colour = COLOR_BTNFACE;
    int ShowCommand = SW_SHOWNORMAL;
    bool CentreOnDesktop = false;
    bool Shown = false;
};

HWND ApplicationWindow();
// The window the application runs, whose closing ends the program; null until it runs.
HWND MainWindow();
// The program's icon at the system's size for the given metric (SM_CXICON or SM_CXSMICON).
HICON ProgramIcon(int metric);
// Paints the form's update area: its colour, then every visible picture, bottom first.
void PaintForm(const Win32Window& form, HWND window);
// Ends the program when a window the backend needs could not be made.
[[noreturn]] void FailToCreate(const char* window);
