/*
 * Turns mouse and keyboard requests into system input: each button change, key change or UTF-16
 * unit goes in by its own SendInput call, so events arrive in the order of the calls. Only the
 * pointer is set directly.
 */
#include "tests/windows/driver/input.h"

namespace {

void Send(INPUT input)
{
    SendInput(1, &input, sizeof input);
}

} // namespace

// Placed, not moved there in steps: a click at a window's edge must land on that very pixel.
void MoveMouse(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
}

void MouseButton(bool down)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    Send(input);
}

void KeyEvent(WORD key, bool down, bool extended)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    Send(input);
}

void TypeText(const std::wstring& text)
{
    for (const wchar_t c : text) {
        for (const bool down : { true, false }) {
            INPUT input {};
            input.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE wVk must stay zero; a character outside the BMP goes as two
            // surrogates, each pressed and released.
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
            Send(input);
        }
    }
}
