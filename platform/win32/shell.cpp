#include "platform/shell.h"

#include "platform/application.h"
#include "platform/win32/utf16.h"

#include <windows.h>

#include <shellapi.h>

std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle owner, const std::string& address)
{
    // The shell starts the default handler of the address's scheme and does not wait for it;
    // whether it found one is not reported.
    ShellExecuteW(reinterpret_cast<HWND>(owner), L"open", Utf16(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return std::nullopt;
}

// A program of the Windows subsystem has no console to write to.
void WriteNotice(const std::string& /*line*/) { }

void ShowFailure(const std::string& line)
{
    MessageBoxW(nullptr, Utf16(line).c_str(), Utf16(Application->Title()).c_str(), MB_OK | MB_ICONERROR);
}
