// The raw floor of an X window of the launcher's kind: Xlib for the window and the background
// picture (embedded, as the launcher has its own), Xft for the prompt in a white field. No
// toolkit, no input handling beyond closing.

#include "pictures.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xlib-window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const Window window
        = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kBackgroundWidth, kBackgroundHeight, 0, 0, 0);
    const char title[] = "Minimal Xlib window";
    XStoreName(display, window, title);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title),
        sizeof title - 1);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, hence not a
    // pid_t.
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    XSizeHints hints {};
    // Equal least and greatest sizes ask the window manager for a window that cannot be resized.
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = kBackgroundWidth;
    hints.min_height = hints.max_height = kBackgroundHeight;
    XSetWMNormalHints(display, window, &hints);
    // With this protocol the window manager sends a ClientMessage on closing, which the loop below
    // waits for; without it the connection would be cut instead.
    Atom closing = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closing, 1);
    XSelectInput(display, window, ExposureMask);

    std::vector<std::uint32_t> pixels = BackgroundPixels();
    // The image only points at the vector's pixels, so the vector must outlive it. A line length
    // of 0 lets Xlib work it out: 450 pixels of 32 bits make 1800 bytes.
    XImage* image = XCreateImage(display, visual, DefaultDepth(display, screen), ZPixmap, 0,
        reinterpret_cast<char*>(pixels.data()), kBackgroundWidth, kBackgroundHeight, 32, 0);
    const GC gc = DefaultGC(display, screen);
    XftDraw* draw = XftDrawCreate(display, window, visual, DefaultColormap(display, screen));
    XftFont* font = XftFontOpen(
        display, screen, XFT_FAMILY, XftTypeString, "Liberation Sans", XFT_PIXEL_SIZE, XftTypeDouble, 11.0, nullptr);
    XftColor black;
    XftColorAllocName(display, visual, DefaultColormap(display, screen), "black", &black);
    const char prompt[] = "Enter Key Here....";
    // Mapped only after ExposureMask is selected, or the first Expose could be missed and nothing
    // painted.
    XMapWindow(display, window);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closing)
            break;
        // The count tells how many Expose events still follow; drawing only at 0 paints the whole
        // window once for a series of them.
        if (event.type != Expose || event.xexpose.count != 0)
            continue;
        XPutImage(display, window, gc, image, 0, 0, 0, 0, kBackgroundWidth, kBackgroundHeight);
        XSetForeground(display, gc, WhitePixel(display, screen));
        XFillRectangle(display, window, gc, 95, 175, 274, 18);
        // Xft places text by its baseline, so the ascent is added to reach it from the field's
        // top. Without the font the field stays empty.
        if (font != nullptr)
            XftDrawString8(draw, &black, font, 95, 175 + font->ascent + 2, reinterpret_cast<const FcChar8*>(prompt),
                static_cast<int>(std::strlen(prompt)));
        XFlush(display);
    }
    // Cleared so that XDestroyImage does not free them as well.
    image->data = nullptr; // the pixels are the vector's
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
