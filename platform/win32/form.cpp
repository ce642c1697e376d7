#include "platform/win32/native.h"
#include "platform/win32/utf16.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace {

constexpr wchar_t kWindowClass[] = L"QuorianForm";

int SystemColourOf(TColor colour)
{
    switch (colour) {
    case TColor::clBtnFace: return COLOR_BTNFACE;
    case TColor::clWindow: return COLOR_WINDOW;
    case TColor::clWindowText: return COLOR_WINDOWTEXT;
    }
    return COLOR_BTNFACE;
}

DWORD StyleOf(const FormDesign& design)
{
    // bsSingle: a caption and a thin frame that cannot be dragged to another size.
    DWORD style = WS_CLIPCHILDREN | (design.BorderStyle == TBorderStyle::bsSingle ? WS_CAPTION : WS_POPUP);
    if (design.BorderIcons & biSystemMenu)
        style |= WS_SYSMENU;
    if (design.BorderIcons & biMinimize)
        style |= WS_MINIMIZEBOX;
    if (design.BorderIcons & biMaximize)
        style |= WS_MAXIMIZEBOX;
    return style;
}

// wingdi.h has a macro of the same name as the design's character set.
#pragma push_macro("ANSI_CHARSET")
#undef ANSI_CHARSET
bool IsAnsi(TFontCharset charset)
{
    return charset == TFontCharset::ANSI_CHARSET;
}
#pragma pop_macro("ANSI_CHARSET")

HFONT FontOf(const TFontDesign& font)
{
    return CreateFontW(font.Height, 0, 0, 0, (font.Style & fsBold) ? FW_BOLD : FW_NORMAL, (font.Style & fsItalic) != 0,
        (font.Style & fsUnderline) != 0, (font.Style & fsStrikeOut) != 0,
        IsAnsi(font.Charset) ? ANSI_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, Utf16(font.Name).c_str());
}

TPoint PointOf(LPARAM lParam)
{
    return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
}

// Left-button input goes to the neutral form, which decides what is a click; the capture lets
// a release outside the window be seen too.
void Mouse(FormEvents& form, HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        form.MouseUp(PointOf(lParam));
    } else {
        SetCapture(window);
        form.MouseDown(PointOf(lParam), message == WM_LBUTTONDBLCLK);
    }
}

bool Handle(Win32Window& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_ERASEBKGND: result = 1; return true; // painting covers it all
    case WM_PAINT: PaintForm(form, window); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: Mouse(form.Events, window, message, lParam); return true;
    case WM_ACTIVATE: {
        // The system would focus the window itself; the focus belongs to its active control.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && form.ActiveControl != nullptr) {
            SetFocus(form.ActiveControl);
            return true;
        }
        return false;
    }
    case WM_CLOSE:
        if (window == MainWindow())
            PostQuitMessage(0);
        return true;
    default: return false;
    }
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    Win32Window* form = Win32Window::Of(window);
    LRESULT result;
    if (form != nullptr && Handle(*form, window, message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = FormProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        // The window has no icon of its own: it shows the application's.
        windowClass.hIcon = ProgramIcon(SM_CXICON);
        windowClass.hIconSm = ProgramIcon(SM_CXSMICON);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        FailToCreate("the launcher window");
}

// Over the virtual screen that spans all monitors, rounded toward zero, never off its top left.
void PlaceAtDesktopCentre(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    const int left = (GetSystemMetrics(SM_CXVIRTUALSCREEN) - (outer.right - outer.left)) / 2;
    const int top = (GetSystemMetrics(SM_CYVIRTUALSCREEN) - (outer.bottom - outer.top)) / 2;
    SetWindowPos(
        window, nullptr, std::max(0, left), std::max(0, top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

Win32Window::Win32Window(FormEvents& events, const FormDesign& design)
    : Events(events)
    , Colour(SystemColourOf(design.Color))
    , CentreOnDesktop(design.Position == TPosition::poDesktopCenter)
{
    RegisterFormClass();
    const DWORD style = StyleOf(design);
    RECT outer { 0, 0, design.ClientWidth, design.ClientHeight };
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    Font = FontOf(design.Font);
    Window = CreateWindowExW(0, kWindowClass, Utf16(design.Caption).c_str(), style, design.Left, design.Top,
        outer.right - outer.left, outer.bottom - outer.top, ApplicationWindow(), nullptr, GetModuleHandleW(nullptr),
        this);
    if (Window == nullptr)
        FailToCreate("the launcher window");
}

Win32Window::~Win32Window()
{
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0); // the form is going; the window hears no more
    DestroyWindow(Window);
    DeleteObject(Font);
}

Win32Window* Win32Window::Of(HWND window)
{
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::string Win32Window::Caption() const
{
    return TextOf(Window);
}

void Win32Window::SetCaption(const std::string& caption)
{
    SetWindowTextW(Window, Utf16(caption).c_str());
}

void Win32Window::Show()
{
    ShowWindow(ApplicationWindow(), SW_SHOWNA);
    if (!std::exchange(Shown, true)) {
        Events.Showing();
        if (CentreOnDesktop)
            PlaceAtDesktopCentre(Window);
    }
    ShowWindow(Window, ShowCommand);
    UpdateWindow(Window);
}

void Win32Window::Invalidate(const TRect& area)
{
    const RECT rect { area.Left, area.Top, area.Left + area.Width, area.Top + area.Height };
    InvalidateRect(Window, &rect, FALSE);
}

void Win32Window::UpdateNow()
{
    UpdateWindow(Window);
    // Wine hands a window's drawing to the X server only when its thread waits; a wait that
    // no message can end returns at once and dispatches nothing.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
}

void Win32Window::ShowErrorBox(const std::string& title, const std::string& message)
{
    MessageBoxW(Window, Utf16(message).c_str(), Utf16(title).c_str(), MB_OK | MB_ICONERROR);
}

std::unique_ptr<NativeWindow> CreateNativeWindow(FormEvents& events, const FormDesign& design)
{
    return std::make_unique<Win32Window>(events, design);
}
