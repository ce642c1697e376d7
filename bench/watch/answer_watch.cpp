// Times how long a window takes to answer after key strokes, as an X client from outside: presses
// the keys through XTest, then asks the window's event loop for _NET_WM_PING replies until three
// in a row have come (a single one can come before the window has done what the keys asked).
// Prints "answered SECONDS", from the first key down to the third reply.
//
//   answer-watch WINDOW KEY...     KEY: a keysym name with modifiers, as "ctrl+v" or "End"

#include "watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <vector>

namespace {

constexpr double kPatience = 120; // seconds for one reply: a stalled window can take that long

std::vector<KeyCode> KeysOf(Display* display, const std::string& stroke)
{
    std::vector<KeyCode> keys;
    std::string rest = stroke;
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        const std::string modifier = rest.substr(0, plus);
        keys.push_back(XKeysymToKeycode(display,
            modifier == "ctrl"        ? XK_Control_L
                : modifier == "shift" ? XK_Shift_L
                                      : XK_Alt_L));
        rest = rest.substr(plus + 1);
    }
    const KeySym symbol = XStringToKeysym(rest.c_str());
    if (symbol == NoSymbol || XKeysymToKeycode(display, symbol) == 0)
        Fail("no key for " + stroke);
    keys.push_back(XKeysymToKeycode(display, symbol));
    return keys;
}

void Press(Display* display, const std::vector<KeyCode>& keys)
{
    for (const KeyCode key : keys)
        XTestFakeKeyEvent(display, key, True, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        XTestFakeKeyEvent(display, *key, False, 0);
    XFlush(display);
}

// One ping; true once its reply has reached the root window, where the window sends it back.
bool Ping(Display* display, Window window, long stamp)
{
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    const double deadline = Now() + kPatience;
    while (Now() < deadline) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols
                && event.xclient.data.l[0] == static_cast<long>(ping) && event.xclient.data.l[1] == stamp)
                return true;
        }
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        poll(&connection, 1, 100);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        Fail("usage: answer-watch WINDOW KEY...");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("no X display");
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    // Replies go to the root window, to those who listen for either of these there.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask | SubstructureNotifyMask);
    std::vector<std::vector<KeyCode>> strokes;
    for (int i = 2; i < argc; ++i)
        strokes.push_back(KeysOf(display, argv[i]));
    const double start = Now();
    for (const auto& keys : strokes)
        Press(display, keys);
    for (long stamp = 1; stamp <= 3; ++stamp)
        if (!Ping(display, window, stamp))
            Fail("the window gave no answer");
    std::printf("answered %.6f\n", Now() - start);
    XCloseDisplay(display);
}
