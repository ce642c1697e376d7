#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The launcher's windows as a user sees them: the task bar entry, the launcher window that it
// owns, and the key field in it.
struct LauncherWindows {
    HWND Entry = nullptr;
    HWND Form = nullptr;
    HWND Field = nullptr;
};

// One run of the launcher, started as the shell would start it, watched from outside.
class Launcher {
public:
    explicit Launcher(std::wstring program)
        : program_(std::move(program))
    {
    }
    ~Launcher();

    // Starts the program with a show state and extra arguments; returns its process id.
    DWORD Start(int showState, const std::wstring& arguments);
    LauncherWindows Find() const;
    // Waits up to the timeout, still dispatching this thread's messages; -1 if it runs on.
    long WaitForExit(DWORD milliseconds);

    // The windows' shows and title changes, in order, with the title each had at that moment.
    std::string Events() const;
    void Record(const char* kind, HWND window, const wchar_t* title);
    // The key field's font, face and LOGFONT height, as the launcher's hook reports it.
    std::string FieldFont();
    void RecordFont(const wchar_t* face, LONG height);

private:
    struct Event {
        const char* Kind; // show, title (as the launcher set it), name (as the system told readers)
        HWND Window;
        std::wstring Title;
    };

    void Forget();

    std::wstring program_;
    PROCESS_INFORMATION process_ {};
    HHOOK hook_ = nullptr;
    HHOOK queryHook_ = nullptr;
    HWINEVENTHOOK nameEvents_ = nullptr;
    std::vector<Event> events_;
    std::string font_;
};

// Dispatches this thread's messages for the given time (the hook's events arrive as messages).
void Pump(DWORD milliseconds);
std::wstring TitleOf(HWND window);
