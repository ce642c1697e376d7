// A fake window manager that only answers frame-extents requests: it lists the request in
// _NET_SUPPORTED and sets _NET_FRAME_EXTENTS on each window that asks, with the type, format and
// values it was given, sane or not. It manages nothing else, so windows stay where they put
// themselves.
//
//     frame-wm TYPE FORMAT VALUE...      e.g. frame-wm CARDINAL 32 4 4 24 4
//
// Prints "ready" once it listens.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Answer {
    Atom Type = None;
    int Format = 32;
    std::vector<long> Values; // Xlib takes 32-bit items as long
};

// The items laid out as XChangeProperty reads them for the format.
template <class Item> std::vector<unsigned char> Packed(const std::vector<long>& values)
{
    std::vector<unsigned char> bytes(values.size() * sizeof(Item));
    auto* items = reinterpret_cast<Item*>(bytes.data());
    for (std::size_t i = 0; i < values.size(); ++i)
        items[i] = static_cast<Item>(values[i]);
    return bytes;
}

void SetExtents(Display* display, Window window, Atom extents, const Answer& answer)
{
    const auto bytes = answer.Format == 32 ? Packed<long>(answer.Values)
        : answer.Format == 16              ? Packed<short>(answer.Values)
                                           : Packed<char>(answer.Values);
    XChangeProperty(display, window, extents, answer.Type, answer.Format, PropModeReplace, bytes.data(),
        static_cast<int>(answer.Values.size()));
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: frame-wm TYPE FORMAT VALUE...\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("frame-wm: cannot open the display\n", stderr);
        return 1;
    }
    Answer answer { .Type = XInternAtom(display, argv[1], False), .Format = std::atoi(argv[2]) };
    for (int i = 3; i < argc; ++i)
        answer.Values.push_back(std::strtol(argv[i], nullptr, 0));

    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom supported[] = { request, extents };
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(supported), 2);
    XSelectInput(display, root, SubstructureNotifyMask); // where the requests are sent
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == request)
            SetExtents(display, event.xclient.window, extents, answer);
    }
}
