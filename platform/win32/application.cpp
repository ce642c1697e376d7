#include "platform/win32/native.h"
#include "platform/win32/utf16.h"

#include <utility>

namespace {

constexpr wchar_t kWindowClass[] = L"QuorianApplication";

TApplication::Native& NativeOf(HWND window)
{
    return *reinterpret_cast<TApplication::Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND MainFormWindow(const TApplication::Native& native)
{
    const TForm* form = native.Owner.MainForm();
    return form != nullptr ? reinterpret_cast<HWND>(form->Handle()) : nullptr;
}

// The task bar entry offers what a window of fixed size can do: restore, minimise, close.
void TrimSystemMenu(HWND window)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    for (const UINT command : { SC_MAXIMIZE, SC_SIZE, SC_MOVE })
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

// The launcher window minimises and comes back with the task bar entry that owns it.
LRESULT SystemCommand(HWND window, WPARAM command, LPARAM position)
{
    auto& native = NativeOf(window);
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        ShowOwnedPopups(window, FALSE);
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(window, SW_RESTORE);
        if (std::exchange(native.ShowMainFormOnRestore, false))
            native.Owner.MainForm()->Show();
        else
            ShowOwnedPopups(window, TRUE);
        SetForegroundWindow(MainFormWindow(native)); // restored to be typed into
        return 0;
    default: return DefWindowProcW(window, WM_SYSCOMMAND, command, position);
    }
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        break;
    case WM_SYSCOMMAND: return SystemCommand(window, wParam, lParam);
    case WM_CLOSE:
        // Close in the task bar entry's menu closes the launcher window, which ends the program.
        if (const HWND form = MainFormWindow(NativeOf(window)))
            PostMessageW(form, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETFOCUS:
        // Nothing can be typed into the task bar entry: activating it activates the window.
        if (const HWND form = MainFormWindow(NativeOf(window)); form != nullptr && IsWindowVisible(form))
            SetActiveWindow(form);
        return 0;
    case WM_ENDSESSION:
        if (wParam)
            ExitProcess(0); // logging off ends the program as closing its window does
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ShowFailure(HWND owner, const char* what)
{
    MessageBoxW(owner, Utf16(what).c_str(), Utf16(Application->Title()).c_str(), MB_OK | MB_ICONERROR);
}

} // namespace

HWND ApplicationWindow()
{
    return reinterpret_cast<HWND>(Application->Handle());
}

HICON ProgramIcon(int metric)
{
    const int size = GetSystemMetrics(metric);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

void FailStartup(const char* what)
{
    ShowFailure(nullptr, what);
    ExitProcess(1);
}

void ShowErrorBox(const TForm& form, const std::string& message)
{
    ShowFailure(reinterpret_cast<HWND>(form.Handle()), message.c_str());
}

TApplication::TApplication()
    : native_(std::make_unique<Native>(*this))
{
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = ProgramIcon(SM_CXICON);
    windowClass.hIconSm = ProgramIcon(SM_CXSMICON);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0)
        FailStartup("quorian-downloader: the application window class could not be registered");
    // Of zero size at the screen's centre, so that it is never seen but its task bar entry.
    native_->Window = CreateWindowExW(0, kWindowClass, Utf16(title_).c_str(),
        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
        GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, windowClass.hInstance, native_.get());
    if (native_->Window == nullptr)
        FailStartup("quorian-downloader: the application window could not be created");
    TrimSystemMenu(native_->Window);
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (native_->Window != nullptr)
        SetWindowTextW(native_->Window, Utf16(title).c_str());
}

// The form was created owned by the application window; there is nothing more to tie.
void TApplication::MainFormCreated() { }

void TApplication::Run()
{
    // Wine does not apply the start-up show state to SW_SHOWDEFAULT, so it is read here.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int state = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    if (state == SW_SHOWMINNOACTIVE) {
        native_->ShowMainFormOnRestore = true;
        ShowWindow(native_->Window, SW_SHOWMINNOACTIVE);
    } else {
        BackendAccess::NativeOf(*MainForm()).ShowCommand = state == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        MainForm()->Show();
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TWindowHandle TApplication::Handle() const
{
    return reinterpret_cast<TWindowHandle>(native_->Window);
}
