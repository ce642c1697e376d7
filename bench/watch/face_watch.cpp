// Watches one program from outside, as an X client: starts it, waits for its titled window to
// show its face, and on request presses Enter and waits for a pixel to change. Times are
// CLOCK_MONOTONIC seconds, one event a line on stdout, so that the caller can set them beside
// its own clock readings.
//
//   face-watch --title T (--face FILE | --calibrate FILE) [--pixel X,Y] -- command [args]
//
// The face is the whole settled window as a first, calibrating start saw it, less the pixels that
// changed while it watched (a blinking caret). Two moments are told: "drawn", when a grid of the
// face's points at tenths of the window shows, and "settled", when every pixel of the face does.
//
// stdin commands, one a line: "enter" (press Enter, wait for the pixel to change), "quit".

#include "watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Measured from just before the fork. WaitForFace applies it to finding the window and to its
// settling, so both must fit in one minute of the same clock.
constexpr double kPatience = 60; // seconds for a program to show its face
// Titled rejects a window narrower or lower than this many pixels.
constexpr int kLeastSide = 32;

// Set by the handler and cleared by Grab before each request, so after a Grab it tells whether an
// X error arrived during that request.
bool ignoredError = false;
// Xlib's default handler ends the process on a protocol error. This one lets the watch go on, and
// the calls that wait for a reply show the failure in their return value.
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*error*/)
{
    ignoredError = true; // windows come and go, or are not viewable yet
    return 0;
}

// The window's pixels, 0xRRGGBB each; kMasked where calibration saw a pixel change.
struct Face {
    // Cannot equal a real pixel: PixelOf clears the top byte, and here that byte is 0xff.
    static constexpr std::uint32_t kMasked = 0xff000000U;
    unsigned Width = 0;
    unsigned Height = 0;
    std::vector<std::uint32_t> Pixels;
    // Built by LoadFace alone, so a Face made by Calibrate has none. An index is y * Width + x.
    std::vector<std::size_t> Grid; // indices of the unmasked points at tenths of the window
};

struct Options {
    std::string Title;
    std::string Face;
    bool Calibrate = false;
    // Needed for "enter" only. Parse does not demand it, and PressEnter ends the watcher when it
    // is absent.
    std::optional<std::pair<int, int>> Pixel;
    // The pointers are argv's own, not copies. A null closes the list, as execvp requires.
    std::vector<char*> Command;
};

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the shared index i on to the value, so the loop does not read that value as an
        // option.
        auto next = [&] {
            if (i + 1 >= argc)
                Fail(arg + " needs a value");
            return std::string(argv[++i]);
        };
        if (arg == "--title") {
            options.Title = next();
        } else if (arg == "--face") {
            options.Face = next();
        } else if (arg == "--calibrate") {
            options.Face = next();
            options.Calibrate = true;
        } else if (arg == "--pixel") {
            int x = 0;
            int y = 0;
            if (std::sscanf(next().c_str(), "%d,%d", &x, &y) != 2)
                Fail("--pixel takes X,Y");
            options.Pixel = { x, y };
        } else if (arg == "--") {
            // Takes everything that is left, so the command's own options are never parsed as the
            // watcher's.
            for (++i; i < argc; ++i)
                options.Command.push_back(argv[i]);
        } else {
            Fail("unknown argument " + arg);
        }
    }
    // An empty title must be refused here: Text gives an empty string for a property that is
    // absent, and an empty title would then match untitled windows.
    if (options.Title.empty() || options.Face.empty() || options.Command.empty())
        Fail("usage: face-watch --title T (--face FILE | --calibrate FILE) [--pixel X,Y] -- command");
    options.Command.push_back(nullptr);
    return options;
}

// A server busy with the clients of many starts may turn a new one away for a moment.
Display* OpenDisplay()
{
    // 100 attempts with 50 ms between them give the server about five seconds before null is
    // returned.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Runs one program through one X connection, in the order constructor, Start, WaitForFace, Serve.
// The constructor subscribes to new top-level windows before the program exists. NextEvent then
// finds the window by its title and stores it in window_, which the later steps all read. From
// there the watch no longer relies on events: it grabs pixels again and again and compares them
// with the face, or with an earlier reading of one pixel.
class Watch {
public:
    explicit Watch(const Options& options)
        : options_(options)
        , display_(OpenDisplay())
    {
        if (display_ == nullptr)
            Fail("cannot open the display");
        // Installed before any request that names another program's window, since such a window
        // can vanish between the event and the request.
        XSetErrorHandler(IgnoreErrors);
        root_ = DefaultRootWindow(display_);
        // Asks for the CreateNotify of each direct child of the root, which is how NextEvent hears
        // of a new top-level window.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        netName_ = XInternAtom(display_, "_NET_WM_NAME", False);
        netPid_ = XInternAtom(display_, "_NET_WM_PID", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        // Waits until the server has handled the subscription. Start can then fork without the
        // program's first window being created unnoticed.
        XSync(display_, False);
    }

    void Start()
    {
        // Read before the fork, so the cost of fork and exec counts as part of the start.
        started_ = Now();
        child_ = fork();
        if (child_ == 0) {
            // Its output must not mix with ours; its complaints are not the measure.
            const int quiet = open("/dev/null", O_RDWR);
            if (quiet < 0)
                _exit(127);
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execvp(options_.Command[0], options_.Command.data());
            // Reached only when exec failed. _exit leaves the stdio buffers and exit handlers
            // copied from the parent alone, and the parent learns of the end through waitpid in
            // NextEvent.
            _exit(127);
        }
        std::printf("exec %.6f %d\n", started_, child_);
        // Stdout is block buffered when it is a pipe, so without the flush the caller would not
        // get the line in time.
        std::fflush(stdout);
    }

    void WaitForFace()
    {
        // The zero test comes first, so Viewable never asks about window 0. NextEvent waits at
        // most about 100 ms for an event, which keeps the patience check running on a silent
        // display.
        while (window_ == 0 || !Viewable()) {
            NextEvent();
            if (Now() - started_ > kPatience)
                Fail("no window titled \"" + options_.Title + "\" was shown");
        }
        if (options_.Calibrate) {
            Calibrate();
            return;
        }
        LoadFace();
        double drawn = 0;
        double settled = 0;
        while (settled == 0) {
            if (Now() - started_ > kPatience)
                Fail("the window did not settle to the face in " + options_.Face);
            // The events are not needed any more, but they keep coming and would pile up in Xlib's
            // queue.
            Drain();
            const ImagePtr image = Grab(0, 0, face_.Width, face_.Height);
            // Read after the grab has returned, so a reported time is when the pixels were in
            // hand, not when they were asked for.
            const double seen = Now();
            if (image && !ignoredError) {
                // Both tests may pass on the same image, and then the two times are equal. Settled
                // is never reported without drawn, nor before it.
                if (drawn == 0 && Shows(*image, face_.Grid))
                    drawn = seen;
                if (drawn != 0 && ShowsAll(*image))
                    settled = seen;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        std::printf("face %.6f %.6f %lu %ld\n", drawn, settled, window_, Pid());
        std::fflush(stdout);
    }

    void Serve()
    {
        // End of input ends the loop as "quit" does, so the program is also killed when the caller
        // goes away. Other lines are ignored.
        for (std::string command; std::getline(std::cin, command);) {
            if (command == "enter")
                PressEnter();
            else if (command == "quit")
                break;
        }
        kill(child_, SIGKILL);
        // Reaps the killed child, so that no zombie is left while the watcher finishes.
        waitpid(child_, nullptr, 0);
    }

private:
    void NextEvent()
    {
        // The program's end is looked for only when no event is queued. The timeout on poll lets
        // it be noticed even if the display sends nothing.
        if (XPending(display_) == 0) {
            pollfd fd { ConnectionNumber(display_), POLLIN, 0 };
            poll(&fd, 1, 100);
            if (int status = 0; waitpid(child_, &status, WNOHANG) == child_)
                Fail("the program ended before showing its window");
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // A window often gets its title only after it is created. Track therefore tests it at
            // once, and a later PropertyNotify tests it again until window_ is set. The first
            // match is kept.
            if (event.type == CreateNotify && event.xcreatewindow.parent == root_)
                Track(event.xcreatewindow.window);
            else if (event.type == PropertyNotify && window_ == 0 && Titled(event.xproperty.window))
                window_ = event.xproperty.window;
        }
    }

    void Drain()
    {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    void Track(Window window)
    {
        // Subscribe, sync, then read the title: a title set before the subscription is found by
        // the read, and one set after it brings a PropertyNotify. Reading first would leave a gap
        // between the two.
        XSelectInput(display_, window, PropertyChangeMask | StructureNotifyMask);
        XSync(display_, False);
        if (window_ == 0 && Titled(window))
            window_ = window;
    }

    // The window of that title that has a face: not a task bar entry's window of no size.
    bool Titled(Window window)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.width < kLeastSide
            || attributes.height < kLeastSide)
            return false;
        // The UTF-8 name is tried first, then the older WM_NAME, which is read only where its type
        // is STRING.
        return Text(window, netName_, utf8_) == options_.Title || Text(window, XA_WM_NAME, XA_STRING) == options_.Title;
    }

    std::string Text(Window window, Atom property, Atom type)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The length is in units of 32 bits, so at most 4096 bytes are read. A property of another
        // type comes back with a count of 0 and gives an empty string.
        if (XGetWindowProperty(
                display_, window, property, 0, 1024, False, type, &actual, &format, &count, &after, &data)
                != Success
            || data == nullptr)
            return {};
        std::string text(reinterpret_cast<char*>(data), count);
        XFree(data);
        return text;
    }

    long Pid()
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The fallback where the window does not state its process. The two can differ, for
        // example when the command is a launcher that starts the real program.
        long pid = child_;
        if (XGetWindowProperty(
                display_, window_, netPid_, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &after, &data)
                == Success
            && data != nullptr) {
            if (count == 1)
                pid = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return pid;
    }

    bool Viewable()
    {
        XWindowAttributes attributes {};
        // IsViewable means that the window and all its ancestors are mapped. XGetImage fails on a
        // window that is not.
        return XGetWindowAttributes(display_, window_, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    struct ImageRelease {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };
    using ImagePtr = std::unique_ptr<XImage, ImageRelease>;

    // Gives null when the server refuses, as it does if the rectangle reaches outside the window
    // or the screen. A window still smaller than the face therefore yields no image, and
    // WaitForFace simply tries again.
    ImagePtr Grab(int x, int y, unsigned width, unsigned height)
    {
        ignoredError = false;
        XImage* image = XGetImage(display_, window_, x, y, width, height, AllPlanes, ZPixmap);
        return ImagePtr(image);
    }

    std::pair<unsigned, unsigned> Size()
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes(display_, window_, &attributes);
        return { static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height) };
    }

    // The window watched for two and a half seconds once it has settled: what stays is its face.
    void Calibrate()
    {
        // Time for the window to finish drawing, so that its start-up is not masked as change.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto [width, height] = Size();
        Face face { width, height, {}, {} };
        for (int sample = 0; sample < 13; ++sample) {
            const ImagePtr image = Grab(0, 0, width, height);
            if (!image || image->width != static_cast<int>(width) || image->height != static_cast<int>(height))
                Fail("cannot read the window's pixels");
            if (face.Pixels.empty())
                face.Pixels = PixelsOf(*image);
            const std::vector<std::uint32_t> pixels = PixelsOf(*image);
            // The first sample is compared with itself and changes nothing. A masked pixel stays
            // masked, since no later reading can equal kMasked.
            for (std::size_t i = 0; i < pixels.size(); ++i)
                if (pixels[i] != face.Pixels[i])
                    face.Pixels[i] = Face::kMasked;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // A text line with the size, then the raw pixels in this machine's byte order. A 640 by
        // 480 window gives "640 480" and 1,228,800 bytes, which LoadFace reads back.
        std::ofstream out(options_.Face, std::ios::binary);
        out << width << ' ' << height << '\n';
        out.write(reinterpret_cast<const char*>(face.Pixels.data()),
            static_cast<std::streamsize>(face.Pixels.size() * sizeof(std::uint32_t)));
        std::printf("calibrated %zu masked\n",
            static_cast<std::size_t>(std::count(face.Pixels.begin(), face.Pixels.end(), Face::kMasked)));
        std::fflush(stdout);
    }

    // 0xRRGGBB; read straight from the image where it holds 32-bit pixels in our byte order, as
    // on every X server of ours, since the watch compares a whole window on each look.
    static std::uint32_t PixelOf(XImage& image, int x, int y)
    {
        if (image.bits_per_pixel == 32 && image.byte_order == LSBFirst) {
            std::uint32_t pixel = 0;
            // Rows are bytes_per_line apart, which may be more than width * 4. Copying with memcpy
            // avoids reading through a misaligned pointer.
            std::memcpy(&pixel,
                image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line + static_cast<std::ptrdiff_t>(x) * 4,
                4);
            // The fourth byte is padding or alpha, not colour. Dropping it makes pixels comparable
            // and keeps them distinct from kMasked.
            return pixel & 0xffffff;
        }
        return static_cast<std::uint32_t>(XGetPixel(&image, x, y) & 0xffffff);
    }

    static std::vector<std::uint32_t> PixelsOf(XImage& image)
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                pixels.push_back(PixelOf(image, x, y));
        return pixels;
    }

    void LoadFace()
    {
        std::ifstream in(options_.Face, std::ios::binary);
        in >> face_.Width >> face_.Height;
        // Skips the newline after the size. Left in place, it would shift every pixel by one byte.
        in.get();
        face_.Pixels.resize(static_cast<std::size_t>(face_.Width) * face_.Height);
        in.read(reinterpret_cast<char*>(face_.Pixels.data()),
            static_cast<std::streamsize>(face_.Pixels.size() * sizeof(std::uint32_t)));
        if (!in || face_.Width == 0 || face_.Height == 0)
            Fail("no face in " + options_.Face);
        // Rows and columns 1, 3, 5, 7 and 9 tenths give up to 25 points. In a 200 by 100 face, row
        // 3 and column 5 give 100 * 3 / 10 * 200 + 200 * 5 / 10 = 6100, which Shows turns back
        // into x 100, y 30. Dividing by 10 before multiplying by the width keeps the first term at
        // the start of a row.
        for (unsigned row = 1; row < 10; row += 2)
            for (unsigned column = 1; column < 10; column += 2) {
                const std::size_t at = face_.Height * row / 10 * face_.Width + face_.Width * column / 10;
                if (face_.Pixels[at] != Face::kMasked)
                    face_.Grid.push_back(at);
            }
    }

    bool Shows(XImage& image, const std::vector<std::size_t>& points) const
    {
        if (image.width != static_cast<int>(face_.Width) || image.height != static_cast<int>(face_.Height))
            return false;
        // An empty list passes, so if all grid points are masked, the first image of the right
        // size counts as drawn.
        return std::all_of(points.begin(), points.end(), [&](std::size_t at) {
            const auto x = static_cast<int>(at % face_.Width);
            const auto y = static_cast<int>(at / face_.Width);
            return PixelOf(image, x, y) == face_.Pixels[at];
        });
    }

    bool ShowsAll(XImage& image) const
    {
        if (image.width != static_cast<int>(face_.Width) || image.height != static_cast<int>(face_.Height))
            return false;
        // Stops at the first unmasked pixel that differs, so looks at an unfinished window are
        // mostly cheap.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t wanted = face_.Pixels[static_cast<std::size_t>(y) * face_.Width + x];
                if (wanted != Face::kMasked && PixelOf(image, x, y) != wanted)
                    return false;
            }
        return true;
    }

    unsigned long PixelAt(int x, int y)
    {
        const ImagePtr image = Grab(x, y, 1, 1);
        // A pixel that cannot be read is given as 0, the same value as black.
        return image ? XGetPixel(image.get(), 0, 0) & 0xffffff : 0;
    }

    // Sums the distances of the three colour channels, from 0 to 765.
    static int Difference(unsigned long a, unsigned long b)
    {
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        return sum;
    }

    void PressEnter()
    {
        if (!options_.Pixel)
            Fail("enter needs --pixel");
        const auto [x, y] = *options_.Pixel;
        // The colour at rest has to be read before the key goes out, or the change itself could
        // become the reference.
        const unsigned long rest = PixelAt(x, y);
        const KeyCode enter = XKeysymToKeycode(display_, XK_Return);
        const double pressed = Now();
        // XTest sends the key as if typed, so it goes to whichever window has the keyboard focus.
        // The last argument is a delay in milliseconds, and CurrentTime is 0.
        XTestFakeKeyEvent(display_, enter, True, CurrentTime);
        XTestFakeKeyEvent(display_, enter, False, CurrentTime);
        XFlush(display_);
        double changed = 0;
        // Gives up after two seconds and then reports 0 as the time of change.
        while (changed == 0 && Now() - pressed < 2) {
            // Small shifts in shade do not count. From 0x202020 to 0x282828 the sum is 8 + 8 + 8 =
            // 24, which is no change yet; to 0x28282a it is 26, which is.
            if (Difference(PixelAt(x, y), rest) > 24)
                changed = Now();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::printf("enter %.6f %.6f\n", pressed, changed);
        std::fflush(stdout);
    }

    // A reference, so the options must outlive the Watch. In main they are declared before it.
    const Options& options_;
    Display* display_;
    Window root_ = 0;
    // 0 until a window with the title is found, and not replaced after that.
    Window window_ = 0;
    Atom netName_ = 0;
    Atom netPid_ = 0;
    Atom utf8_ = 0;
    pid_t child_ = 0;
    // The start of the patience limit, and the time told on the "exec" line.
    double started_ = 0;
    Face face_;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    Watch watch(options);
    watch.Start();
    watch.WaitForFace();
    // Also reached after a calibration, so the caller ends both kinds of run with "quit" or by
    // closing stdin.
    watch.Serve();
    return 0;
}
