#include "platform/screen/placement.h"
#include "platform/win32/accessible.h"
#include "platform/win32/native.h"
#include "platform/win32/utf16.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace {

constexpr wchar_t kWindowClass[] = L"QuorianForm";
// The turn of the message loop that the form asked for.
constexpr UINT kTurn = WM_APP + 2;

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

void RegisterFormClass(WNDPROC proc)
{
    static const bool registered = [proc] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = proc;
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

// The window a message box about to show is centred on, as far as its monitor's work area lets
// it; the system centres it on the screen.
thread_local HWND boxOwner = nullptr;
thread_local HHOOK boxHook = nullptr;

LRESULT CALLBACK CentreBoxOnOwner(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        RECT owner;
        RECT own;
        GetWindowRect(boxOwner, &owner);
        GetWindowRect(box, &own);
        MONITORINFO monitor {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(boxOwner, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        // Along one axis: centred on the owner, kept inside the work area, its start first.
        const auto centred = [](int ownerStart, int ownerEnd, int length, int workStart, int workEnd) {
            return std::clamp(
                ownerStart + (ownerEnd - ownerStart - length) / 2, workStart, std::max(workStart, workEnd - length));
        };
        const int left = centred(owner.left, owner.right, own.right - own.left, work.left, work.right);
        const int top = centred(owner.top, owner.bottom, own.bottom - own.top, work.top, work.bottom);
        SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(std::exchange(boxHook, nullptr));
        return 0;
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

} // namespace

Win32Window::Win32Window(FormEvents& events, const FormDesign& design, const FormLayout& layout)
    : events_(events)
    , layout_(layout)
    , style_(StyleOf(design))
    , designClient_ { design.ClientWidth, design.ClientHeight }
    , fontDesign_(design.Font)
    , colour_(SystemColourOf(design.Color))
    , centreOnDesktop_(design.Position == TPosition::poDesktopCenter)
{
    pictures_.SetScale(SystemScale());
    font_ = FontOf(design.Font, Scale());
    RegisterFormClass(Proc);
    const SIZE outer = OuterSize(Scale());
    window_ = CreateWindowExW(0, kWindowClass, Utf16(design.Caption).c_str(), style_, design.Left, design.Top, outer.cx,
        outer.cy, ApplicationWindow(), nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr)
        FailToCreate("the launcher window");
    // Placed on a monitor of another density than the primary one's.
    if (const TScale shown = ScaleOf(window_); shown != Scale())
        Rescale(shown, nullptr);
}

Win32Window::~Win32Window()
{
    DisconnectAccessible(*this);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0); // the form is going; the window hears no more
    DestroyWindow(window_);
    DeleteObject(font_);
}

LRESULT CALLBACK Win32Window::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* made = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        made->window_ = window; // messages come before CreateWindowExW returns
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
        ScaleFrameWithMonitor(window);
    }
    Win32Window* form = Of(window);
    LRESULT result;
    if (form != nullptr && form->Handle(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_ERASEBKGND: result = 1; return true; // painting covers it all
    case WM_PAINT: Paint(); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: Mouse(message, lParam); return true;
    case WM_ACTIVATE:
        // The system would focus the window itself; the focus belongs to its active control.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && activeControl_ != nullptr) {
            SetFocus(activeControl_);
            return true;
        }
        return false;
    case WM_CLOSE:
        if (window_ == MainWindow()) {
            events_.Closed();
            PostQuitMessage(0);
        }
        return true;
    case WM_GETDPISCALEDSIZE:
        // The size for the other density is the design's at that scale, not a stretched one.
        *reinterpret_cast<SIZE*>(lParam) = OuterSize(TScale(static_cast<int>(wParam)));
        result = TRUE;
        return true;
    case WM_DPICHANGED: Rescale(TScale(LOWORD(wParam)), reinterpret_cast<const RECT*>(lParam)); return true;
    case WM_GETOBJECT: result = AnswerObjectRequest(*this, wParam, lParam); return result != 0;
    case kAccessiblePress:
        // Asked for from another thread or process; taken in here, in its turn among the
        // window's messages, so that a close before it is seen first.
        events_.PressAsked(wParam);
        return true;
    case kTurn: events_.TurnCame(); return true;
    default: return false;
    }
}

// Left-button input, in the design's pixels whatever the screen's scale, goes to the neutral
// form, which decides what is a click; the capture lets a release outside the window be seen too.
void Win32Window::Mouse(UINT message, LPARAM lParam)
{
    const TPoint at = Scale().ToDesign(TPoint { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        events_.MouseUp(at);
    } else {
        SetCapture(window_);
        events_.MouseDown(at, message == WM_LBUTTONDBLCLK);
    }
}

Win32Window* Win32Window::Of(HWND window)
{
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Win32Window::SetCaption(const std::string& caption)
{
    SetTitleOf(window_, caption);
}

SIZE Win32Window::OuterSize(TScale scale) const
{
    const TFrameMargins frame = FrameOf(style_, scale);
    return { frame.Left + scale.ToDevice(designClient_.cx) + frame.Right,
        frame.Top + scale.ToDevice(designClient_.cy) + frame.Bottom };
}

void Win32Window::AddField(const EditDesign& design, HWND field)
{
    fields_.push_back({ field, design.Bounds(), design.Visible, design.AccessibleName, design.AccessibleDescription });
    PlaceField(fields_.back());
}

void Win32Window::Rescale(TScale scale, const RECT* suggested)
{
    pictures_.SetScale(scale);
    const HFONT previous = std::exchange(font_, FontOf(fontDesign_, scale));
    for (const FieldPlace& field : fields_)
        PlaceField(field);
    DeleteObject(previous);
    constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;
    if (suggested != nullptr) {
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, kPlace);
    } else {
        const SIZE outer = OuterSize(scale);
        SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, kPlace | SWP_NOMOVE);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

// Over the virtual screen that spans all monitors, with the frame the system draws at the
// window's scale, all in device pixels.
void Win32Window::PlaceAtDesktopCentre()
{
    const TScale scale = Scale();
    const TSize client { scale.ToDevice(designClient_.cx), scale.ToDevice(designClient_.cy) };
    const TFrameMargins frame = FrameOf(style_, scale);
    const TRect desktop { GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN) };
    const TPoint at = CentredClientAt(desktop, client, frame);
    SetWindowPos(
        window_, nullptr, at.X - frame.Left, at.Y - frame.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::ShowAs(int command)
{
    showCommand_ = command;
    Show();
}

void Win32Window::Show()
{
    ShowWindow(ApplicationWindow(), SW_SHOWNA);
    if (!std::exchange(shown_, true)) {
        events_.Showing();
        if (centreOnDesktop_)
            PlaceAtDesktopCentre();
    }
    ShowWindow(window_, showCommand_);
    UpdateWindow(window_);
}

void Win32Window::Invalidate(const TRect& area)
{
    const TRect device = Scale().ToDevice(area);
    const RECT rect { device.Left, device.Top, device.Left + device.Width, device.Top + device.Height };
    InvalidateRect(window_, &rect, FALSE);
}

void Win32Window::AskForTurn()
{
    PostMessageW(window_, kTurn, 0, 0);
}

void Win32Window::UpdateNow()
{
    UpdateWindow(window_);
    // Wine hands a window's drawing to the X server only when its thread waits; a wait that
    // no message can end returns at once and dispatches nothing.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
}

void Win32Window::ShowErrorBox(const std::string& title, const std::string& message)
{
    boxOwner = window_;
    boxHook = SetWindowsHookExW(WH_CBT, CentreBoxOnOwner, nullptr, GetCurrentThreadId());
    MessageBoxW(window_, Utf16(message).c_str(), Utf16(title).c_str(), MB_OK | MB_ICONERROR);
    if (boxHook != nullptr) // the box never came up
        UnhookWindowsHookEx(std::exchange(boxHook, nullptr));
}

std::unique_ptr<NativeWindow> CreateNativeWindow(FormEvents& events, const FormDesign& design, const FormLayout& layout)
{
    return std::make_unique<Win32Window>(events, design, layout);
}
