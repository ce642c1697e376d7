#pragma once

#include "platform/forms/form.h"

// The launcher window's names as its design binds them, written once: its control fields and
// its handlers, for the window itself and for tests that bind the design to handlers of theirs.
struct LauncherFields {
    TImage** BackgroundImage;
    TImage** BtnImage;
    TImage** DownBtnImage;
    TImage** UpBtnImage;
    TEdit** RegKeyEdit;
};

struct LauncherHandlers {
    TNotifyEvent FormShow;
    TNotifyEvent BtnImageClick;
    TKeyEvent RegKeyEditKeyDown;
};

Published LauncherClass(const LauncherFields& fields, const LauncherHandlers& handlers);
