#include "platform/desktop/open_address.h"

#include "platform/win32/system_library.h"
#include "platform/win32/utf16.h"

#include <windows.h>

#include <shellapi.h>

namespace {

using ShellExecuteFunction = decltype(&ShellExecuteW);

// The shell's library is loaded at the first press, from the system folder only: the window
// needs nothing of it to start, and it is most of what the program would otherwise map.
ShellExecuteFunction ShellExecuteOnFirstUse()
{
    static const auto function = SystemFunction<ShellExecuteFunction>(L"shell32.dll", "ShellExecuteW");
    return function;
}

} // namespace

std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle owner, const std::string& address)
{
    // The shell starts the default handler of the address's scheme and does not wait for it;
    // whether it found one is the system's to tell, not ours. It puts the address between the
    // quotes of the handler's command and then expands %NAME% in it: the key comes encoded, with
    // no quote and no bare percent sign to act on.
    const ShellExecuteFunction shellExecute = ShellExecuteOnFirstUse();
    if (shellExecute == nullptr)
        return PlatformFailure { PlatformFailure::Kind::OpenerNotStarted, "the Windows shell",
            "shell32.dll could not be loaded" };
    shellExecute(reinterpret_cast<HWND>(owner), L"open", Utf16(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return std::nullopt;
}
