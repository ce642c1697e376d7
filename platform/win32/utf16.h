#pragma once

// The backend keeps text as UTF-8, as the rest of the program does, and speaks UTF-16 to the
// system, so that every character of a key survives the way to the field and to the shell.

#include <windows.h>

#include <string>
#include <string_view>

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// A window's text (a caption, the field's contents) as UTF-8.
std::string TextOf(HWND window);
// Sets a window's title and tells screen readers that its name changed, which not every
// system does by itself.
void SetTitleOf(HWND window, const std::string& title);
