/*
 * Converts between UTF-8 and the system's UTF-16, and passes window texts through those
 * conversions.
 */
#include "platform/win32/utf16.h"

std::wstring Utf16(std::string_view utf8)
{
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. Empty text measures 0 and stays empty.
    std::wstring utf16(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, utf16.data(), static_cast<int>(utf16.size()));
    return utf16;
}

std::string Utf8(std::wstring_view utf16)
{
    const int size = static_cast<int>(utf16.size());
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

void SetTitleOf(HWND window, const std::string& title)
{
    SetWindowTextW(window, Utf16(title).c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
}

std::string TextOf(HWND window)
{
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    // The extra one is room for the terminator, which falls on the string's own; the measured
    // length may exceed the text, so the copied count decides.
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
    return Utf8(text);
}
