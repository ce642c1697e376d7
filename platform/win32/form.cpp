#include "platform/win32/accessible.h"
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

// The same face at the same character height in design pixels, on a screen of this scale.
HFONT FontOf(const TFontDesign& font, TScale scale)
{
    const int height = font.Height < 0 ? -scale.ToDevice(-font.Height) : scale.ToDevice(font.Height);
    return CreateFontW(height, 0, 0, 0, (font.Style & fsBold) ? FW_BOLD : FW_NORMAL, (font.Style & fsItalic) != 0,
        (font.Style & fsUnderline) != 0, (font.Style & fsStrikeOut) != 0,
        IsAnsi(font.Charset) ? ANSI_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, Utf16(font.Name).c_str());
}

// The mouse in the design's pixels, whatever the screen's scale.
TPoint PointOf(const Win32Window& form, LPARAM lParam)
{
    return form.Scale.ToDesign(TPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
}

// Left-button input goes to the neutral form, which decides what is a click; the capture lets
// a release outside the window be seen too.
void Mouse(Win32Window& form, HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        form.Events.MouseUp(PointOf(form, lParam));
    } else {
        SetCapture(window);
        form.Events.MouseDown(PointOf(form, lParam), message == WM_LBUTTONDBLCLK);
    }
}

// A press that assistive technology asked for runs the click as the mouse's would; once the
// window is closed, none runs.
void PressFromAssistiveTechnology(Win32Window& form, WPARAM place)
{
    const auto& images = form.Events.Images();
    if (!form.Closed && place < images.size())
        form.Events.Click(*images[place]);
}

bool Handle(Win32Window& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_ERASEBKGND: result = 1; return true; // painting covers it all
    case WM_PAINT: PaintForm(form, window); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: Mouse(form, window, message, lParam); return true;
    case WM_ACTIVATE: {
        // The system would focus the window itself; the focus belongs to its active control.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && form.ActiveControl != nullptr) {
            SetFocus(form.ActiveControl);
            return true;
        }
        return false;
    }
    case WM_CLOSE:
        if (window == MainWindow()) {
            form.Closed = true;
            PostQuitMessage(0);
        }
        return true;
    case WM_GETDPISCALEDSIZE:
        // The size for the other density is the design's at that scale, not a stretched one.
        *reinterpret_cast<SIZE*>(lParam) = form.OuterSize(TScale(static_cast<int>(wParam)));
        result = TRUE;
        return true;
    case WM_DPICHANGED: form.Rescale(TScale(LOWORD(wParam)), reinterpret_cast<const RECT*>(lParam)); return true;
    case WM_GETOBJECT: result = AnswerObjectRequest(form, wParam, lParam); return result != 0;
    case kAccessiblePress: PressFromAssistiveTechnology(form, wParam); return true;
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

// Over the virtual screen that spans all monitors, rounded toward zero, never off its top left;
// in device pixels, with the frame the system draws at the window's scale.
void PlaceAtDesktopCentre(const Win32Window& form)
{
    const SIZE outer = form.OuterSize(form.Scale);
    const int left = (GetSystemMetrics(SM_CXVIRTUALSCREEN) - outer.cx) / 2;
    const int top = (GetSystemMetrics(SM_CYVIRTUALSCREEN) - outer.cy) / 2;
    SetWindowPos(
        form.Window, nullptr, std::max(0, left), std::max(0, top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

Win32Window::Win32Window(FormEvents& events, const FormDesign& design)
    : Events(events)
    , Style(StyleOf(design))
    , Scale(SystemScale())
    , DesignClient { design.ClientWidth, design.ClientHeight }
    , FontDesign(design.Font)
    , Font(FontOf(design.Font, Scale))
    , Colour(SystemColourOf(design.Color))
    , CentreOnDesktop(design.Position == TPosition::poDesktopCenter)
{
    RegisterFormClass();
    const SIZE outer = OuterSize(Scale);
    Window = CreateWindowExW(0, kWindowClass, Utf16(design.Caption).c_str(), Style, design.Left, design.Top, outer.cx,
        outer.cy, ApplicationWindow(), nullptr, GetModuleHandleW(nullptr), this);
    if (Window == nullptr)
        FailToCreate("the launcher window");
    // Placed on a monitor of another density than the primary one's.
    if (const TScale shown = ScaleOf(Window); shown != Scale)
        Rescale(shown, nullptr);
}

Win32Window::~Win32Window()
{
    DisconnectAccessible(*this);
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
    SetTitleOf(Window, caption);
}

SIZE Win32Window::OuterSize(TScale scale) const
{
    return ::OuterSize({ scale.ToDevice(DesignClient.cx), scale.ToDevice(DesignClient.cy) }, Style, scale);
}

void Win32Window::AddField(const EditDesign& design, HWND field)
{
    Fields.push_back({ field, design.Bounds(), design.Visible, design.AccessibleName, design.AccessibleDescription });
    PlaceField(*this, Fields.back());
}

void Win32Window::Rescale(TScale scale, const RECT* suggested)
{
    Scale = scale;
    Pictures.clear();
    const HFONT previous = std::exchange(Font, FontOf(FontDesign, scale));
    for (const FieldPlace& field : Fields)
        PlaceField(*this, field);
    DeleteObject(previous);
    constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;
    if (suggested != nullptr) {
        SetWindowPos(Window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, kPlace);
    } else {
        const SIZE outer = OuterSize(scale);
        SetWindowPos(Window, nullptr, 0, 0, outer.cx, outer.cy, kPlace | SWP_NOMOVE);
    }
    InvalidateRect(Window, nullptr, FALSE);
}

void Win32Window::Show()
{
    ShowWindow(ApplicationWindow(), SW_SHOWNA);
    if (!std::exchange(Shown, true)) {
        Events.Showing();
        if (CentreOnDesktop)
            PlaceAtDesktopCentre(*this);
    }
    ShowWindow(Window, ShowCommand);
    UpdateWindow(Window);
}

void Win32Window::Invalidate(const TRect& area)
{
    const TRect device = Scale.ToDevice(area);
    const RECT rect { device.Left, device.Top, device.Left + device.Width, device.Top + device.Height };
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
