#pragma once

#include <windows.h>

#include <string>

// Input as the keyboard and mouse give it, through SendInput.
void MoveMouse(POINT screen);
void MouseButton(bool down);
void KeyEvent(WORD key, bool down, bool extended);
// Types text as characters, whatever keys the keyboard would need for them.
void TypeText(const std::wstring& text);
