// Watches one program from outside, as an X client: starts it, waits for its titled window to
// show its drawn face, and on request presses Enter and waits for a pixel to change. Times are
// CLOCK_MONOTONIC seconds, one event a line on stdout, so that the caller can set them beside
// its own clock readings.
//
//   face-watch --title T (--face FILE | --calibrate FILE) [--pixel X,Y] -- command [args]
//
// stdin commands, one a line: "enter" (press Enter, wait for the pixel to change), "quit".

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kPatience = 60; // seconds for a program to show its face
constexpr int kLeastSide = 32;

double Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "face-watch: %s\n", what.c_str());
    std::exit(1);
}

bool ignoredError = false;
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*error*/)
{
    ignoredError = true; // windows come and go, or are not viewable yet
    return 0;
}

struct Probe {
    int X, Y;
    unsigned long Pixel;
};

struct Options {
    std::string Title;
    std::string Face;
    bool Calibrate = false;
    std::optional<std::pair<int, int>> Pixel;
    std::vector<char*> Command;
};

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
            for (++i; i < argc; ++i)
                options.Command.push_back(argv[i]);
        } else {
            Fail("unknown argument " + arg);
        }
    }
    if (options.Title.empty() || options.Face.empty() || options.Command.empty())
        Fail("usage: face-watch --title T (--face FILE | --calibrate FILE) [--pixel X,Y] -- command");
    options.Command.push_back(nullptr);
    return options;
}

class Watch {
public:
    explicit Watch(const Options& options)
        : options_(options)
        , display_(XOpenDisplay(nullptr))
    {
        if (display_ == nullptr)
            Fail("cannot open the display");
        XSetErrorHandler(IgnoreErrors);
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        netName_ = XInternAtom(display_, "_NET_WM_NAME", False);
        netPid_ = XInternAtom(display_, "_NET_WM_PID", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        XSync(display_, False);
    }

    void Start()
    {
        started_ = Now();
        child_ = fork();
        if (child_ == 0) {
            // Its output must not mix with ours; its complaints are not the measure.
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execvp(options_.Command[0], options_.Command.data());
            _exit(127);
        }
        std::printf("exec %.6f %d\n", started_, child_);
        std::fflush(stdout);
    }

    void WaitForFace()
    {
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
        while (!FaceShown()) {
            if (Now() - started_ > kPatience)
                Fail("the window did not show the face in " + options_.Face);
            Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        std::printf("face %.6f %lu %ld\n", Now(), window_, Pid());
        std::fflush(stdout);
    }

    void Serve()
    {
        for (std::string command; std::getline(std::cin, command);) {
            if (command == "enter")
                PressEnter();
            else if (command == "quit")
                break;
        }
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }

private:
    void NextEvent()
    {
        if (XPending(display_) == 0) {
            pollfd fd { ConnectionNumber(display_), POLLIN, 0 };
            poll(&fd, 1, 100);
            if (int status = 0; waitpid(child_, &status, WNOHANG) == child_)
                Fail("the program ended before showing its window");
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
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
        return Text(window, netName_, utf8_) == options_.Title || Text(window, XA_WM_NAME, XA_STRING) == options_.Title;
    }

    std::string Text(Window window, Atom property, Atom type)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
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
        return XGetWindowAttributes(display_, window_, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    struct ImageRelease {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };
    using ImagePtr = std::unique_ptr<XImage, ImageRelease>;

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

    // A grid over the window at tenths of its size; the points that keep their colour over a
    // second and a half are its face.
    void Calibrate()
    {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto [width, height] = Size();
        std::vector<Probe> probes;
        for (int row = 1; row < 10; row += 2)
            for (int column = 1; column < 10; column += 2)
                probes.push_back({ static_cast<int>(width * column / 10), static_cast<int>(height * row / 10), 0 });
        std::set<std::size_t> unstable;
        for (int sample = 0; sample < 6; ++sample) {
            const ImagePtr image = Grab(0, 0, width, height);
            if (!image)
                Fail("cannot read the window's pixels");
            for (std::size_t i = 0; i < probes.size(); ++i) {
                const unsigned long pixel = XGetPixel(image.get(), probes[i].X, probes[i].Y) & 0xffffff;
                if (sample > 0 && pixel != probes[i].Pixel)
                    unstable.insert(i);
                probes[i].Pixel = pixel;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        std::ofstream out(options_.Face);
        for (std::size_t i = 0; i < probes.size(); ++i)
            if (unstable.count(i) == 0)
                out << probes[i].X << ' ' << probes[i].Y << ' ' << probes[i].Pixel << '\n';
        std::printf("calibrated %zu\n", probes.size() - unstable.size());
        std::fflush(stdout);
    }

    void LoadFace()
    {
        std::ifstream in(options_.Face);
        for (Probe p {}; in >> p.X >> p.Y >> p.Pixel;)
            face_.push_back(p);
        if (face_.empty())
            Fail("no face in " + options_.Face);
    }

    bool FaceShown()
    {
        const auto [width, height] = Size();
        const ImagePtr image = Grab(0, 0, width, height);
        if (!image || ignoredError)
            return false;
        for (const Probe& p : face_)
            if (p.X >= image->width || p.Y >= image->height || (XGetPixel(image.get(), p.X, p.Y) & 0xffffff) != p.Pixel)
                return false;
        return true;
    }

    unsigned long PixelAt(int x, int y)
    {
        const ImagePtr image = Grab(x, y, 1, 1);
        return image ? XGetPixel(image.get(), 0, 0) & 0xffffff : 0;
    }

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
        const unsigned long rest = PixelAt(x, y);
        const KeyCode enter = XKeysymToKeycode(display_, XK_Return);
        const double pressed = Now();
        XTestFakeKeyEvent(display_, enter, True, CurrentTime);
        XTestFakeKeyEvent(display_, enter, False, CurrentTime);
        XFlush(display_);
        double changed = 0;
        while (changed == 0 && Now() - pressed < 2) {
            if (Difference(PixelAt(x, y), rest) > 24)
                changed = Now();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::printf("enter %.6f %.6f\n", pressed, changed);
        std::fflush(stdout);
    }

    const Options& options_;
    Display* display_;
    Window root_ = 0;
    Window window_ = 0;
    Atom netName_ = 0;
    Atom netPid_ = 0;
    Atom utf8_ = 0;
    pid_t child_ = 0;
    double started_ = 0;
    std::vector<Probe> face_;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    Watch watch(options);
    watch.Start();
    watch.WaitForFace();
    watch.Serve();
    return 0;
}
