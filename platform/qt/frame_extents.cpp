#include "platform/qt/native.h"
#include "platform/qt/x11.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace {

// A window manager that lists the request but does not answer must not hold up the start.
constexpr std::chrono::milliseconds kPatience(250);

// Left, right, top and bottom as a window manager answered them, when they can be a frame around
// a window on this desktop: four of them, and no pair wider or taller than the desktop. Anything
// else (a negative side comes as a huge unsigned one) is not a frame to place by, and leaves the
// centring with small numbers only.
std::optional<QMargins> FrameOnDesktop(std::span<const std::uint32_t> sides, QSize desktop)
{
    if (sides.size() != 4)
        return std::nullopt;
    const auto fits
        = [](std::uint64_t a, std::uint64_t b, int room) { return a + b <= static_cast<std::uint64_t>(room); };
    if (!fits(sides[0], sides[1], desktop.width()) || !fits(sides[2], sides[3], desktop.height()))
        return std::nullopt;
    return QMargins(
        static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

bool WindowManagerAnswers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t request)
{
    const auto reply = Property(connection, root, supported, XCB_ATOM_ATOM, 4096);
    const auto atoms = ValuesOf<xcb_atom_t>(reply);
    return std::find(atoms.begin(), atoms.end(), request) != atoms.end();
}

// Ends a wait when the X server reports that the window's frame extents were set.
class ExtentsWatch : public QAbstractNativeEventFilter {
public:
    ExtentsWatch(xcb_window_t window, xcb_atom_t extents, QEventLoop& loop)
        : window_(window)
        , extents_(extents)
        , loop_(loop)
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~ExtentsWatch() override { qGuiApp->removeNativeEventFilter(this); }
    ExtentsWatch(const ExtentsWatch&) = delete;
    ExtentsWatch& operator=(const ExtentsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& /*eventType*/, void* message, qintptr* /*result*/) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window == window_ && change->atom == extents_)
                loop_.quit();
        }
        return false;
    }

private:
    xcb_window_t window_;
    xcb_atom_t extents_;
    QEventLoop& loop_;
};

} // namespace

FrameExtentsRequest::FrameExtentsRequest(QWidget& window)
{
    connection_ = X11Connection();
    if (connection_ == nullptr)
        return;
    const auto [supported, request, extents]
        = Atoms(connection_, { "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS" });
    const xcb_window_t root = RootScreen(connection_).root;
    if (!WindowManagerAnswers(connection_, root, supported, request)) {
        connection_ = nullptr;
        return;
    }
    // Only a window manager to ask needs the window before it is shown; otherwise it is made
    // where it is placed, with no move of a window already there to be reported back.
    window_ = static_cast<xcb_window_t>(window.winId());
    extents_ = extents;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window_;
    message.type = request;
    xcb_send_event(connection_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

std::optional<QMargins> FrameExtentsRequest::Read() const
{
    const auto reply = Property(connection_, window_, extents_, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->type != XCB_ATOM_CARDINAL)
        return std::nullopt;
    const xcb_screen_t& root = RootScreen(connection_);
    return FrameOnDesktop(ValuesOf<std::uint32_t>(reply), QSize(root.width_in_pixels, root.height_in_pixels));
}

std::optional<QMargins> FrameExtentsRequest::Await() const
{
    if (connection_ == nullptr)
        return std::nullopt;
    // The answer has usually come while the window was being built; otherwise its property change
    // is still queued, or on its way, and ends the wait.
    if (auto margins = Read())
        return margins;
    QEventLoop loop;
    const ExtentsWatch watch(window_, extents_, loop);
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    patience.start(kPatience);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return Read();
}

// On X11 the root window spans every monitor.
std::optional<QSize> DesktopSizeInDevicePixels()
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return std::nullopt;
    const xcb_screen_t& root = RootScreen(connection);
    return QSize(root.width_in_pixels, root.height_in_pixels);
}
