#include "tests/wine/driver/input.h"

namespace {

void Send(INPUT input)
{
    SendInput(1, &input, sizeof input);
}

void SendCharacter(wchar_t c)
{
    for (const bool down : { true, false }) {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
        Send(input);
    }
}

// A character that the keyboard has a key for is typed with that key, as a user would; Wine
// drops blanks that come as bare characters.
void TypeCharacter(wchar_t c)
{
    const SHORT key = VkKeyScanW(c);
    if (key == -1 || HIBYTE(key) > 1) {
        SendCharacter(c);
        return;
    }
    const bool shifted = HIBYTE(key) == 1;
    if (shifted)
        KeyEvent(VK_SHIFT, true, false);
    KeyEvent(LOBYTE(key), true, false);
    KeyEvent(LOBYTE(key), false, false);
    if (shifted)
        KeyEvent(VK_SHIFT, false, false);
}

} // namespace

// Placed, not moved there in steps: a click at a window's edge must land on that very pixel.
// Wine may still apply the X server's late report of the previous placing, so the pointer is
// placed until it stays put.
void MoveMouse(POINT screen)
{
    for (int settled = 0, tries = 0; settled < 3 && tries < 50; ++tries) {
        SetCursorPos(screen.x, screen.y);
        Sleep(20);
        POINT now;
        GetCursorPos(&now);
        settled = now.x == screen.x && now.y == screen.y ? settled + 1 : 0;
    }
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
    for (const wchar_t c : text)
        TypeCharacter(c);
}
