// A stand-in default browser: records the command line it was started with, untouched, in a
// file of its own under "launches" beside this program, and ends. The file is named by when the
// process was made, which is when the launcher handed off: the launcher's order, not the order in
// which the browsers got to run.

#include <windows.h>

#include <string>

int main()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L'\\') + 1);
    folder += L"launches";
    CreateDirectoryW(folder.c_str(), nullptr);
    FILETIME made {};
    FILETIME unused[3] {};
    GetProcessTimes(GetCurrentProcess(), &made, &unused[0], &unused[1], &unused[2]);
    const ULONGLONG madeAt = (static_cast<ULONGLONG>(made.dwHighDateTime) << 32) | made.dwLowDateTime;
    wchar_t name[64];
    wsprintfW(name, L"\\%020I64u-%08lu.txt", madeAt, GetCurrentProcessId());
    const HANDLE file
        = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const std::wstring line = GetCommandLineW();
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
