#include "platform/desktop/user_notice.h"

#include "platform/win32/native.h"
#include "platform/win32/utf16.h"

// A program of the Windows subsystem has no console to write to.
void WriteNotice(const std::string& /*line*/) { }

void ShowFailure(const std::string& line)
{
    MessageBoxW(nullptr, Utf16(line).c_str(), Utf16(ApplicationTitle()).c_str(), MB_OK | MB_ICONERROR);
}
