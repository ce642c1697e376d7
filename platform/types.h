#pragma once

#include <cstdint>
#include <functional>

using Word = std::uint16_t;

// Modifier keys held during a key stroke.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

// Virtual key codes the program and its backends agree on.
constexpr Word vkBack = 8;
constexpr Word vkTab = 9;
constexpr Word vkReturn = 13;
constexpr Word vkEscape = 27;

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TSize {
    int Width = 0;
    int Height = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool Contains(TPoint p) const { return p.X >= Left && p.X < Left + Width && p.Y >= Top && p.Y < Top + Height; }
};

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// A native window, as the system shell takes it for the owner of what it opens.
using TWindowHandle = std::uintptr_t;
