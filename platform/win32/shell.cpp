#include "platform/shell.h"

#include <windows.h>

#include <shellapi.h>

void OpenWithDefaultHandler(TWindowHandle owner, const std::string& address)
{
    // The shell starts the default handler of the address's scheme and does not wait for it;
    // whether it found one is not reported.
    ShellExecuteA(reinterpret_cast<HWND>(owner), "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
