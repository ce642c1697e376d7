#pragma once

#include <string>

// The toolkit's platforms to try at start, best first, separated by ';' as the toolkit takes them;
// empty when the user has named one in QT_QPA_PLATFORM, which then stands alone.
std::string PlatformsToTry();

// Whether an X display, or a Wayland compositor, answers a connection: for saying, once a
// platform could not start, which display was there.
bool X11DisplayAnswers();
bool WaylandDisplayAnswers();
