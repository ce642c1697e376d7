/*
 * Runs one launcher process at a time and collects what its windows do. Start creates the process
 * suspended, hooks its first thread and lets it run; the hooks report by WM_COPYDATA to a
 * message-only window here, which passes each record to the Launcher in watched, while name
 * changes come through a WinEvent callback. Both arrive only when this thread retrieves messages,
 * so the timed waits go through Pump. Windows are looked up afresh on each request, by process id
 * and key field.
 */
#include "tests/wine/driver/launcher.h"

#include "tests/wine/driver/json.h"
#include "tests/wine/watch/watch.h"

#include <functional>
#include <utility>

namespace {

// A loaded machine may take a while to end a process; one that never ends must not hang the driver.
constexpr DWORD kEndPatience = 30000;

Launcher* watched = nullptr;

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA || watched == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // The record is valid only until this returns, so Record copies the title and RecordFont turns
    // its values into text at once.
    const auto& record = *static_cast<const WatchRecord*>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->lpData);
    if (record.What == WatchRecord::Font)
        watched->RecordFont(record.Title, record.FontHeight);
    else
        watched->Record(
            record.What == WatchRecord::Shown ? "show" : "title", reinterpret_cast<HWND>(record.Window), record.Title);
    return TRUE;
}

// The launcher's hook reports to this window; it is found by its class.
void CreateWatchWindow()
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = WatchProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWatchWindowClass;
    RegisterClassW(&windowClass);
    CreateWindowW(kWatchWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
}

// What a screen reader hears of the launcher's windows' names, told by the system.
void CALLBACK NameChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (watched != nullptr && window != nullptr && object == OBJID_WINDOW)
        watched->Record("name", window, TitleOf(window).c_str());
}

// The procedure must be in a DLL, as the system loads it into the launcher's process; it is taken
// from the driver's own folder. If the library or the export is missing the result is null, which
// Forget skips.
HHOOK HookInto(DWORD thread, int kind, const char* procedure)
{
    wchar_t path[MAX_PATH];
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    folder.resize(folder.find_last_of(L'\\') + 1);
    const HMODULE module = LoadLibraryW((folder + L"launcher-watch.dll").c_str());
    const auto proc = reinterpret_cast<HOOKPROC>(GetProcAddress(module, procedure));
    return module != nullptr && proc != nullptr ? SetWindowsHookExW(kind, proc, module, thread) : nullptr;
}

struct Search {
    DWORD Process {};
    LauncherWindows Found;
};

BOOL CALLBACK FindFieldOf(HWND child, LPARAM search)
{
    wchar_t kind[16];
    GetClassNameW(child, kind, 16);
    if (lstrcmpiW(kind, L"Edit") != 0)
        return TRUE;
    reinterpret_cast<Search*>(search)->Found.Field = child;
    return FALSE;
}

// The launcher window is the top-level window of the process that holds the key field; the
// task bar entry is its owner.
BOOL CALLBACK FindForm(HWND window, LPARAM search)
{
    auto& s = *reinterpret_cast<Search*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != s.Process)
        return TRUE;
    EnumChildWindows(window, FindFieldOf, search);
    if (s.Found.Field == nullptr)
        return TRUE;
    s.Found.Form = window;
    s.Found.Entry = GetWindow(window, GW_OWNER);
    return FALSE;
}

} // namespace

Launcher::~Launcher()
{
    Forget();
}

// One run at a time: a run that a test left going ends here.
void Launcher::Forget()
{
    // std::ref makes the loop clear the members themselves; plain copies would leave old handles
    // behind to be unhooked again.
    for (HHOOK& hook : { std::ref(hook_), std::ref(queryHook_) })
        if (hook != nullptr)
            UnhookWindowsHookEx(std::exchange(hook, nullptr));
    if (process_.hProcess != nullptr) {
        // Ended before the next starts: its windows and the window manager's note of them go
        // with it, so the next run's are the only ones found.
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, kEndPatience);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    process_ = {};
}

DWORD Launcher::Start(int showState, const std::wstring& arguments)
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showState);
    // Must come before CreateProcessW, which overwrites the handles that Forget still needs to end
    // the previous run.
    Forget();
    std::wstring commandLine = L"\"" + program_ + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // Suspended until the hooks are set, or the first windows could be shown unreported.
    if (!CreateProcessW(program_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
            nullptr, &startup, &process_))
        return 0;
    events_.clear();
    if (watched == nullptr)
        CreateWatchWindow();
    watched = this;
    hook_ = HookInto(process_.dwThreadId, WH_CALLWNDPROCRET, "WatchWindows");
    // Set once and kept for later runs, since it covers all processes: names changed by other
    // programs are recorded too, and Events gives them as "other".
    if (nameEvents_ == nullptr)
        nameEvents_ = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NameChanged, 0, 0,
            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    queryHook_ = HookInto(process_.dwThreadId, WH_GETMESSAGE, "AnswerQueries");
    ResumeThread(process_.hThread);
    return process_.dwProcessId;
}

LauncherWindows Launcher::Find() const
{
    Search search { process_.dwProcessId, {} };
    EnumWindows(FindForm, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

long Launcher::WaitForExit(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    // WM_COPYDATA holds the launcher until it is answered, so a plain wait for its end could leave
    // both sides waiting; short pumps let the reports through.
    while (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        // The signed difference survives the tick count's wrap: with end at 20 and the count at
        // 4294967266, it is still 50.
        if (static_cast<LONG>(end - GetTickCount()) <= 0)
            return -1;
        Pump(10);
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
}

// "null" is both the mark for no answer yet and the JSON returned if none comes in about five
// seconds. The query is posted because a WH_GETMESSAGE hook does not see sent messages.
std::string Launcher::FieldFont()
{
    font_ = "null";
    PostMessageW(Find().Field, RegisterWindowMessageW(kFontQuery), 0, 0);
    for (int waited = 0; font_ == "null" && waited < 5000; waited += 10)
        Pump(10);
    return font_;
}

void Launcher::RecordFont(const wchar_t* face, LONG height)
{
    font_ = json::Object({ { "face", json::Text(std::wstring(face)) }, { "height", json::Number(height) } });
}

void Launcher::Record(const char* kind, HWND window, const wchar_t* title)
{
    events_.push_back({ kind, window, title });
}

std::string Launcher::Events() const
{
    // Roles go by the windows that exist now, not at the time of the event: once the launcher has
    // ended, its windows come out as "other".
    const LauncherWindows windows = Find();
    std::vector<std::string> items;
    for (const auto& event : events_) {
        const char* role = event.Window == windows.Entry ? "entry" : event.Window == windows.Form ? "form" : "other";
        items.push_back(json::Object({ { "event", json::Text(std::string(event.Kind)) },
            { "window", json::Text(std::string(role)) }, { "title", json::Text(event.Title) } }));
    }
    return json::Array(items);
}

void Pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        MSG message;
        // Comes before the look at the time, so Pump(0) still empties the queue once. PeekMessageW
        // also delivers sent messages, such as the hook's WM_COPYDATA, without returning them
        // here.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const LONG left = static_cast<LONG>(end - GetTickCount());
        if (left <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    }
}

std::wstring TitleOf(HWND window)
{
    // Longer titles are cut to 255 characters; a window without a title, or one already gone,
    // gives an empty string.
    wchar_t title[256] = L"";
    GetWindowTextW(window, title, 256);
    return title;
}
