#pragma once

// The settings that a desktop's settings manager publishes to X clients (the XSETTINGS protocol,
// as GTK desktops keep theirs): the integers among them, by name.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

using XSettingsIntegers = std::map<std::string, std::int32_t, std::less<>>;

// The integer settings in the bytes of a _XSETTINGS_SETTINGS property, in either byte order.
// Another client wrote them: a setting that runs past the end or of an unknown type ends the
// reading, and what was read before it stands.
XSettingsIntegers ParseXSettingsIntegers(std::span<const std::uint8_t> bytes);

// The desktop's, read once; none off X11 or where no settings manager runs.
XSettingsIntegers DesktopXSettingsIntegers();
