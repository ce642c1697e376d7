#include "platform/qt/display_choice.h"

#include <QtGlobal>

// On a Wayland desktop that runs Xwayland too, the X11 window follows the design: the window
// manager's frame offers only close, and the window asks to be centred. Natively, Qt 6.4 draws its
// own title bar with minimise and maximise buttons whatever the window's flags, and Wayland leaves
// the place to the compositor. QT_QPA_PLATFORM stays the user's way to choose.
bool PrefersX11Platform()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY");
}
