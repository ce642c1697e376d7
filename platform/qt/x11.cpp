/*
 * Reads window properties over the X connection that Qt owns, waiting for each reply.
 */
#include "platform/qt/x11.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

const xcb_screen_t& RootScreen(xcb_connection_t* connection)
{
    // Points into the connection's own setup data, so it must not be freed.
    return *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

ReplyPtr<xcb_get_property_reply_t> Property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t longs)
{
    // Length counts 32-bit units: 4 reads at most 16 bytes. An error yields null.
    return { xcb_get_property_reply(
                 connection, xcb_get_property(connection, 0, window, property, type, 0, longs), nullptr),
        &std::free };
}
