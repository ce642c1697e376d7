#pragma once

// The Win32 shapes behind the neutral classes; only this backend sees them.

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/form.h"

#include <windows.h>

struct TApplication::Native {
    explicit Native(TApplication& owner)
        : Owner(owner)
    {
    }

    TApplication& Owner;
    // Zero-size and never drawn: it carries the task bar entry and owns the forms.
    HWND Window = nullptr;
    bool ShowMainFormOnRestore = false; // started minimised, the form waits for the restore
};

struct TForm::Native {
    ~Native();

    HWND Window = nullptr;
    HFONT Font = nullptr;
    HWND ActiveControl = nullptr; // where the focus goes whenever the window is activated
    int Colour = COLOR_BTNFACE;
    int ShowCommand = SW_SHOWNORMAL;
    bool CentreOnDesktop = false;
    bool Shown = false;
};

struct TEdit::Native {
    HWND Window = nullptr; // destroyed with its form
    WNDPROC FieldProc = nullptr;
    bool AutoSelect = true;
    bool IsFocusedControl = false; // stays so while the window is merely inactive
    bool MousePressing = false;
    bool KeyTaken = false; // the last key-down was taken by the handler, with its character
};

HWND ApplicationWindow();
// Ends the program with a one-line message, for a failure of the backend itself.
[[noreturn]] void FailStartup(const char* what);
// The program's icon at the system's size for the given metric (SM_CXICON or SM_CXSMICON).
HICON ProgramIcon(int metric);
// Paints the form's update area: its colour, then every visible picture, bottom first.
void PaintForm(const TForm& form, HWND window);
