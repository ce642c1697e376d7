/*
 * Finds top-level windows by title and runs command lines, answering both in JSON. One path
 * collects the matching windows, reads each one's controls and then posts the click; the other
 * starts a process and pumps this thread's messages between checks on it.
 */
#include "tests/wine/driver/installer.h"

#include "tests/wine/driver/json.h"
#include "tests/wine/driver/launcher.h"

#include <vector>

namespace {

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // GetWindowTextW returns the count without the terminator, so this cuts off the extra
    // character allotted for it.
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::string> ControlTexts(HWND dialog)
{
    std::vector<std::string> texts;
    EnumChildWindows(
        dialog,
        [](HWND control, LPARAM found) -> BOOL {
            if (const std::wstring text = TextOf(control); !text.empty() && IsWindowVisible(control))
                reinterpret_cast<std::vector<std::string>*>(found)->push_back(json::Text(text));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

} // namespace

std::string DialogsTitled(const std::wstring& title, WPARAM answer)
{
    struct Search {
        std::wstring Title;
        std::vector<HWND> Found;
    } search { title, {} };
    EnumWindows(
        [](HWND window, LPARAM searching) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(searching);
            if (IsWindowVisible(window) && TextOf(window).starts_with(search.Title))
                search.Found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::vector<std::string> dialogs;
    for (const HWND dialog : search.Found) {
        dialogs.push_back(json::Object({ { "texts", json::Array(ControlTexts(dialog)) } }));
        // A window without a control of that id is still reported, just not clicked. The click is
        // posted, so the reply does not wait for its effect.
        if (const HWND button = answer != 0 ? GetDlgItem(dialog, static_cast<int>(answer)) : nullptr)
            PostMessageW(button, BM_CLICK, 0, 0);
    }
    return json::Array(dialogs);
}

std::string RunCommandLine(std::wstring commandLine, DWORD milliseconds)
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    // CreateProcessW may write into the command line, which is why this function holds its own
    // copy.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return json::Object({ { "error", json::Number(GetLastError()) } });
    CloseHandle(process.hThread);
    const DWORD started = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to zero. The wait can overrun
    // the limit by about one pump of 50 ms.
    while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && GetTickCount() - started < milliseconds)
        Pump(50);
    DWORD code = 0;
    // A process that outlasts the wait is not ended; only the handle to it is closed.
    const long exit
        = GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE ? static_cast<long>(code) : -1;
    CloseHandle(process.hProcess);
    return json::Object({ { "exit", json::Number(exit) } });
}
