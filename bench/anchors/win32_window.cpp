// The leanest Win32 window of the launcher's kind, to measure the Windows program against: the
// same frame flags and icon, the background picture, and a borderless edit field.

#include <windows.h>

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 300;
HBITMAP background = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        const HDC picture = CreateCompatibleDC(dc);
        // BitBlt copies between device contexts, so the bitmap is selected into a memory one. The
        // old object goes back before DeleteDC, so that the context does not hold the bitmap when
        // it is deleted.
        const HGDIOBJ previous = SelectObject(picture, background);
        BitBlt(dc, 0, 0, kWidth, kHeight, picture, 0, 0, SRCCOPY);
        SelectObject(picture, previous);
        DeleteDC(picture);
        EndPaint(window, &paint);
        return 0;
    }
    // Queues WM_QUIT, which makes GetMessageA return 0 and ends the loop in WinMain.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command*/, int show)
{
    background = LoadBitmapA(instance, "BACKGROUND");
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "MinimalWin32Window";
    RegisterClassA(&windowClass);
    // There is no sizing border, so the user cannot resize the window; WS_CLIPCHILDREN keeps the
    // picture from being painted over the edit field.
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame { 0, 0, kWidth, kHeight };
    // Grows the wanted client area by the frame. Left and top turn negative, so the outer size is
    // right minus left, not right alone.
    AdjustWindowRect(&frame, style, FALSE);
    const HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Minimal Win32 window", style, CW_USEDEFAULT,
        CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    const HWND field = CreateWindowExA(0, "EDIT", "Enter Key Here....", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 95, 175,
        274, 18, window, nullptr, instance, nullptr);
    ShowWindow(window, show);
    SetFocus(field);
    MSG message;
    // Testing for above 0 also leaves the loop on -1, the error result.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
