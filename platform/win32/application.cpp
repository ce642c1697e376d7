#include "platform/win32/native.h"
#include "platform/win32/paste_length.h"
#include "platform/win32/utf16.h"

#include <cstdlib>
#include <exception>
#include <utility>

// What ends the program on an exception nothing catches, in place of the C++ runtime's default:
// it ends it at once, as that one does once it has named the exception on the standard error. A
// program of the Windows subsystem has no standard error to name it on, and the runtime's handler
// would bring a demangler and a printf along, some 60 KB of code in every start's working set. With
// this definition the runtime's is not linked in; <exception> declares it.
namespace __gnu_cxx { // NOLINT(bugprone-reserved-identifier): the runtime's own name
void __verbose_terminate_handler() // NOLINT(bugprone-reserved-identifier)
{
    std::abort();
}
} // namespace __gnu_cxx

namespace {

constexpr wchar_t kWindowClass[] = L"QuorianApplication";

// Zero-size and never drawn: it carries the task bar entry and owns the forms.
struct ApplicationState {
    HWND Window = nullptr;
    HWND Main = nullptr;
    ApplicationEvents* Events = nullptr;
    std::string Title;
    bool ShowMainFormOnRestore = false; // started minimised, the form waits for the restore
};

ApplicationState state;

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
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        ShowOwnedPopups(window, FALSE);
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(window, SW_RESTORE);
        if (std::exchange(state.ShowMainFormOnRestore, false))
            Win32Window::Of(state.Main)->Show();
        else
            ShowOwnedPopups(window, TRUE);
        SetForegroundWindow(state.Main); // restored to be typed into
        return 0;
    default: return DefWindowProcW(window, WM_SYSCOMMAND, command, position);
    }
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND: return SystemCommand(window, wParam, lParam);
    case WM_CLOSE:
        // Close in the task bar entry's menu closes the launcher window, which ends the program.
        if (state.Main != nullptr)
            PostMessageW(state.Main, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETFOCUS:
        // Nothing can be typed into the task bar entry: activating it activates the window.
        if (state.Main != nullptr && IsWindowVisible(state.Main))
            SetActiveWindow(state.Main);
        return 0;
    case WM_ENDSESSION:
        if (wParam)
            ExitProcess(0); // logging off ends the program as closing its window does
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32Application final : public NativeApplication {
public:
    explicit Win32Application(ApplicationEvents& events)
    {
        state.Events = &events;
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ApplicationProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = ProgramIcon(SM_CXICON);
        windowClass.hIconSm = ProgramIcon(SM_CXSMICON);
        windowClass.lpszClassName = kWindowClass;
        if (RegisterClassExW(&windowClass) == 0)
            FailToCreate("the application window");
        // Of zero size at the screen's centre, so that it is never seen but its task bar entry.
        state.Window = CreateWindowExW(0, kWindowClass, L"",
            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
            GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (state.Window == nullptr)
            FailToCreate("the application window");
        TrimSystemMenu(state.Window);
    }

    void SetTitle(const std::string& title, TWindowHandle /*mainWindow*/) override
    {
        state.Title = title;
        SetTitleOf(state.Window, title);
    }

    void Run(TWindowHandle mainWindow) override
    {
        state.Main = reinterpret_cast<HWND>(mainWindow);
        // Wine does not apply the start-up show state to SW_SHOWDEFAULT, so it is read here.
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
        if (show == SW_SHOWMINNOACTIVE) {
            state.ShowMainFormOnRestore = true;
            ShowWindow(state.Window, SW_SHOWMINNOACTIVE);
        } else {
            Win32Window::Of(state.Main)->ShowAs(show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        }
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    TWindowHandle Handle() const override { return reinterpret_cast<TWindowHandle>(state.Window); }
};

} // namespace

HWND ApplicationWindow()
{
    return state.Window;
}

const std::string& ApplicationTitle()
{
    return state.Title;
}

HWND MainWindow()
{
    return state.Main;
}

HICON ProgramIcon(int metric)
{
    const int size = GetSystemMetrics(metric);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

void FailToCreate(const char* window)
{
    state.Events->CannotGoOn({ PlatformFailure::Kind::NoWindow, window, {} });
    std::abort(); // not reached: the compiler cannot tell that a virtual call does not return
}

std::unique_ptr<NativeApplication> CreateNativeApplication(ApplicationEvents& events)
{
    AnswerPasteLengthRequest(); // a copy started to measure a paste ends here, before any window
    return std::make_unique<Win32Application>(events);
}
