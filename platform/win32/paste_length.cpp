#include "platform/win32/paste_length.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr wchar_t kRequest[] = L" --paste-length";

// The measuring copy's exit code carries the length above a base of its own, so that a copy that
// failed some other way (a crash, the system's ending it) is never taken for a length.
constexpr DWORD kLengthBase = 0x20000000;
constexpr std::size_t kLargestLength = 0x0FFFFFFF;

// The clipboard's text is looked at in place, never copied again; a single-line field takes its
// first line.
std::size_t PastedLength()
{
    std::size_t length = 0;
    if (!OpenClipboard(nullptr))
        return length;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::size_t units = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
            const wchar_t* lineEnd = std::wmemchr(text, L'\n', units);
            length = lineEnd == nullptr ? units : lineEnd - text;
            if (lineEnd != nullptr && length > 0 && text[length - 1] == L'\r')
                --length;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return length;
}

std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD written = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (written == 0)
            return {};
        if (written < path.size()) {
            path.resize(written);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// While the copy measures: the windows repaint and sent messages are answered; input and posted
// messages wait in the queue, so keys typed meanwhile come after the paste, in order.
void AnswerWhileMeasuring()
{
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&message);
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // what came in is seen, so the wait blocks again
}

std::optional<std::size_t> MeasuredByCopy()
{
    const std::wstring program = ProgramPath();
    if (program.empty())
        return std::nullopt;
    std::wstring commandLine = L"\"" + program + L"\"" + kRequest;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK; // no busy pointer: the copy shows no window
    PROCESS_INFORMATION copy {};
    if (!CreateProcessW(
            program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &copy))
        return std::nullopt;
    CloseHandle(copy.hThread);
    while (MsgWaitForMultipleObjects(1, &copy.hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        AnswerWhileMeasuring();
    DWORD code = 0;
    const bool ended = WaitForSingleObject(copy.hProcess, INFINITE) == WAIT_OBJECT_0
        && GetExitCodeProcess(copy.hProcess, &code) != 0;
    CloseHandle(copy.hProcess);
    if (!ended || code < kLengthBase || code - kLengthBase > kLargestLength)
        return std::nullopt;
    return code - kLengthBase;
}

bool AskedToMeasure()
{
    const std::wstring_view commandLine = GetCommandLineW();
    return commandLine.ends_with(kRequest);
}

} // namespace

std::size_t PastedLengthAnswering()
{
    if (const auto measured = MeasuredByCopy())
        return *measured;
    // Without a copy (the program's file gone since it started), it is measured here, the window
    // waiting for it.
    return PastedLength();
}

void AnswerPasteLengthRequest()
{
    if (AskedToMeasure())
        ExitProcess(kLengthBase + static_cast<DWORD>(std::min(PastedLength(), kLargestLength)));
}
