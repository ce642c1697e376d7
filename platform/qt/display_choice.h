#pragma once

// Whether the program takes Qt's X11 platform although it could run natively on Wayland.
bool PrefersX11Platform();
