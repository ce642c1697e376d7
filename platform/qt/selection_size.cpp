#include "platform/qt/x11.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;
using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// An owner that does not answer in this time is left to the toolkit's own way of pasting.
constexpr auto kPatience = std::chrono::seconds(5);

// The next event of this type on the connection, the others dropped; none once the time is up.
EventPtr NextEvent(xcb_connection_t* connection, std::uint8_t type, Clock::time_point deadline)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == type)
                return { event, &std::free };
            std::free(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection) != 0)
            return { nullptr, &std::free };
        pollfd readable { xcb_get_file_descriptor(connection), POLLIN, 0 };
        poll(&readable, 1, static_cast<int>(left));
    }
}

// The bytes of a transfer in pieces (INCR): each piece is read, counted and let go, and deleting
// it asks the owner for the next; an empty one ends it.
std::optional<std::size_t> CountedPieces(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, Clock::time_point deadline)
{
    std::size_t size = 0;
    xcb_delete_property(connection, window, property);
    xcb_flush(connection);
    for (;;) {
        const EventPtr event = NextEvent(connection, XCB_PROPERTY_NOTIFY, deadline);
        if (!event)
            return std::nullopt;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (change->atom != property || change->state != XCB_PROPERTY_NEW_VALUE)
            continue;
        const ReplyPtr<xcb_get_property_reply_t> piece(
            xcb_get_property_reply(connection,
                xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                nullptr),
            &std::free);
        if (!piece)
            return std::nullopt;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(piece.get()));
        if (length == 0)
            return size;
        size += length;
    }
}

} // namespace

std::optional<std::size_t> SelectionTextSize(bool primary)
{
    if (X11Connection() == nullptr)
        return std::nullopt;
    // A connection of its own: the toolkit's reads every event of its own connection.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection) != 0)
        return std::nullopt;
    const auto [clipboard, utf8, incr, property]
        = Atoms(connection, { "CLIPBOARD", "UTF8_STRING", "INCR", "QUORIAN_DOWNLOADER_PASTE" });
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, RootScreen(connection).root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(connection, window, primary ? XCB_ATOM_PRIMARY : clipboard, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    const auto deadline = Clock::now() + kPatience;
    const EventPtr notified = NextEvent(connection, XCB_SELECTION_NOTIFY, deadline);
    if (!notified || reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property == XCB_NONE)
        return std::nullopt;
    // Only its size is read of a text that came whole: nothing of it is copied here.
    const auto whole = Property(connection, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0);
    if (!whole)
        return std::nullopt;
    if (whole->type == incr)
        return CountedPieces(connection, window, property, deadline);
    return whole->bytes_after;
}
