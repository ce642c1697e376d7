#pragma once

// Small reads over the X connection that Qt opened; off X11 (Wayland, offscreen) there is none.

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

xcb_connection_t* X11Connection();
const xcb_screen_t& RootScreen(xcb_connection_t* connection);

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// All asked at once, then all answered: one round trip.
template <std::size_t N> std::array<xcb_atom_t, N> Atoms(xcb_connection_t* connection, const char* const (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> cookies {};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::strlen(names[i]), names[i]);
    std::array<xcb_atom_t, N> atoms {};
    for (std::size_t i = 0; i < N; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        atoms[i] = reply ? reply->atom : XCB_ATOM_NONE;
    }
    return atoms;
}

ReplyPtr<xcb_get_property_reply_t> Property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t longs);

// A property's values of the reply's own format; empty when it has another.
template <class Value> std::span<const Value> ValuesOf(const ReplyPtr<xcb_get_property_reply_t>& reply)
{
    if (!reply || reply->format != sizeof(Value) * 8)
        return {};
    return { static_cast<const Value*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(Value) };
}
