#pragma once

// A text caret that blinks while the user works in its field and rests, drawn, once they leave
// it alone, as GTK desktops have it; a desktop that publishes how (XSettings) is followed.

#include "platform/qt/xsettings.h"

#include <chrono>
#include <optional>

class QLineEdit;

struct CaretBlink {
    bool Blinks = true;
    std::optional<int> CycleMs; // one showing and hiding; the toolkit's own where not given
    std::optional<std::chrono::seconds> RestsAfter = std::chrono::seconds(10); // since the last input
};

// Net/CursorBlink, Net/CursorBlinkTime and Net/CursorBlinkTimeout, read as GTK reads them.
CaretBlink CaretBlinkOf(const XSettingsIntegers& settings);

// For the field's life; the desktop's settings are read once, here.
void RestCaretWhenIdle(QLineEdit& field);
