#include "platform/qt/display_choice.h"

#include <QByteArray>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <wayland-client.h>

namespace {

// What the compositor offers, as its registry and outputs tell it.
struct Compositor {
    bool DrawsFrames = false; // it offers to draw the windows' frames itself
    int LargestScale = 1; // of its outputs, rounded up as each output tells its clients
    std::vector<wl_output*> Outputs; // bound while they are asked
};

using DisplayPtr = std::unique_ptr<wl_display, decltype(&wl_display_disconnect)>;

void OutputScale(void* data, wl_output* /*output*/, int32_t factor)
{
    auto& compositor = *static_cast<Compositor*>(data);
    compositor.LargestScale = std::max(compositor.LargestScale, static_cast<int>(factor));
}

// The scale comes with wl_output's second version; the rest of what an output tells is not needed.
const wl_output_listener kOutputListener = {
    [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) { },
    [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) { },
    [](void*, wl_output*) { },
    OutputScale,
};

void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto& compositor = *static_cast<Compositor*>(data);
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        compositor.DrawsFrames = true;
    else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output, &kOutputListener, data);
        compositor.Outputs.push_back(output);
    }
}

const wl_registry_listener kRegistryListener = { Announced, [](void*, wl_registry*, uint32_t) { } };

// Only a compositor the session names is asked: without WAYLAND_DISPLAY, a connection would try
// a default socket that this session may not own, and a socket named without a folder lies in
// XDG_RUNTIME_DIR, without which the Wayland library complains on standard error.
bool SessionNamesCompositor()
{
    const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
    return !socket.isEmpty() && (socket.startsWith('/') || !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
}

DisplayPtr ConnectToCompositor()
{
    if (!SessionNamesCompositor())
        return { nullptr, &wl_display_disconnect };
    return { wl_display_connect(nullptr), &wl_display_disconnect };
}

// The compositor's offer, asked over a connection of its own that is closed again before the
// toolkit opens its own; nothing where no compositor answers.
std::optional<Compositor> AskCompositor()
{
    const DisplayPtr display = ConnectToCompositor();
    if (!display)
        return std::nullopt;
    Compositor compositor;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &kRegistryListener, &compositor);
    // The first round trip lists the globals, the second brings the outputs' scales.
    const bool answered = wl_display_roundtrip(display.get()) >= 0 && wl_display_roundtrip(display.get()) >= 0;
    for (wl_output* output : compositor.Outputs)
        wl_output_destroy(output);
    compositor.Outputs.clear();
    wl_registry_destroy(registry);
    return answered ? std::optional(compositor) : std::nullopt;
}

} // namespace

// Natively on Wayland the window is drawn at the device's pixels; through Xwayland a scaled
// output gets a stretched 1x window. But natively a compositor that draws no frames leaves the
// toolkit to draw its own, with minimise and maximise buttons whatever the window's flags, and
// Wayland leaves the place to the compositor, where the X11 window manager's frame offers only
// close and the window asks to be centred. So native Wayland comes first only where it is both
// crisper and framed by the compositor. Every display the session names is tried, so that one
// that refuses the connection leaves the other to open the window; one it does not name is not,
// as the toolkit would try a default and complain of it.
std::string PlatformsToTry()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    const bool wayland = SessionNamesCompositor();
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!wayland || !x11)
        return wayland ? "wayland" : "xcb";
    const std::optional<Compositor> compositor = AskCompositor();
    const bool nativeIsBetter = compositor && compositor->DrawsFrames && compositor->LargestScale > 1;
    return nativeIsBetter ? "wayland;xcb" : "xcb;wayland";
}

bool X11DisplayAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool WaylandDisplayAnswers()
{
    return ConnectToCompositor() != nullptr;
}
