#include "platform/qt/xsettings.h"

#include "platform/qt/x11.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <optional>

namespace {

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColour = 2 };

// Reads the protocol's fields in the byte order its first byte names, never past the end.
class SettingsReader {
public:
    explicit SettingsReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
        , bigEndian_(!bytes.empty() && bytes[0] != 0)
    {
    }

    std::optional<std::uint32_t> Card(std::size_t size)
    {
        if (bytes_.size() - at_ < size)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes_[at_ + (bigEndian_ ? i : size - 1 - i)];
            value = value << 8 | byte;
        }
        at_ += size;
        return value;
    }

    // `size` bytes and the padding up to a multiple of four after them.
    std::optional<std::string> Text(std::size_t size)
    {
        const std::size_t padded = (size + 3) / 4 * 4;
        if (size > bytes_.size() || bytes_.size() - at_ < padded)
            return std::nullopt;
        std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
            bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += padded;
        return text;
    }

    bool Skip(std::size_t size)
    {
        if (bytes_.size() - at_ < size)
            return false;
        at_ += size;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
    std::size_t at_ = 0;
};

// One setting: its integer value if it is an integer; false once the bytes end or make no sense.
bool ReadSetting(SettingsReader& reader, XSettingsIntegers& integers)
{
    const auto type = reader.Card(1);
    const auto nameLength = reader.Skip(1) ? reader.Card(2) : std::nullopt;
    const auto name = nameLength ? reader.Text(*nameLength) : std::nullopt;
    if (!type || !name || !reader.Skip(4)) // the serial of its last change
        return false;
    switch (*type) {
    case kInteger: {
        const auto value = reader.Card(4);
        if (value)
            integers[*name] = static_cast<std::int32_t>(*value);
        return value.has_value();
    }
    case kString: {
        const auto length = reader.Card(4);
        return length && reader.Text(*length);
    }
    case kColour: return reader.Skip(8);
    default: return false;
    }
}

} // namespace

XSettingsIntegers ParseXSettingsIntegers(std::span<const std::uint8_t> bytes)
{
    XSettingsIntegers integers;
    SettingsReader reader(bytes);
    const auto count = reader.Skip(4) && reader.Skip(4) ? reader.Card(4) : std::nullopt; // order, serial
    for (std::uint32_t i = 0; count && i < *count && ReadSetting(reader, integers); ++i) { }
    return integers;
}

XSettingsIntegers DesktopXSettingsIntegers()
{
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return {};
    const auto [selection, settings] = Atoms(connection, { "_XSETTINGS_S0", "_XSETTINGS_SETTINGS" });
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    constexpr std::uint32_t kLongest = 1 << 16; // in four-byte units: far more than any desktop sets
    const auto reply = Property(connection, owner->owner, settings, settings, kLongest);
    return ParseXSettingsIntegers(ValuesOf<std::uint8_t>(reply));
}
