/*
 * Tests the reading of desktop settings from raw XSETTINGS bytes and the caret's blinking that
 * follows from them. SettingsBytes builds a property in either byte order through chained calls
 * and can also damage it on purpose. ParseXSettingsIntegers must pick out the integers and keep
 * those read before the bytes go wrong. CaretBlinkOf then turns such integers into whether the
 * caret blinks, its cycle and when it comes to rest; its tests start from ready-made integers, not
 * from bytes.
 */
#include "platform/qt/caret.h"
#include "platform/qt/xsettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A _XSETTINGS_SETTINGS property's bytes, written as a settings manager writes them.
class SettingsBytes {
public:
    // Writes the 12-byte header: the byte-order mark with three bytes of padding, the serial and
    // the count. The count has to be in place at once, because Added overwrites it at offset 8.
    explicit SettingsBytes(bool bigEndian = false)
        : bigEndian_(bigEndian)
    {
        bytes_ = { static_cast<std::uint8_t>(bigEndian ? 1 : 0), 0, 0, 0 };
        Card(4, 7); // serial
        Card(4, 0); // count, set by Count or as settings are added
    }

    SettingsBytes& Integer(const std::string& name, std::int32_t value)
    {
        Header(0, name);
        // The cast keeps the two's complement bits, so -1200 is written as 0xFFFFFB50.
        Card(4, static_cast<std::uint32_t>(value));
        return Added();
    }

    SettingsBytes& String(const std::string& name, const std::string& value)
    {
        Header(1, name);
        // The length counts the text alone. The padding after it is implied, and a reader has to
        // work it out to find the next setting.
        Card(4, static_cast<std::uint32_t>(value.size()));
        Padded(value);
        return Added();
    }

    SettingsBytes& Colour(const std::string& name)
    {
        Header(2, name);
        // Eight equal bytes stand for four 16-bit channels, so they read the same in either byte
        // order.
        bytes_.insert(bytes_.end(), 8, 0x7f);
        return Added();
    }

    // Writes a setting of any type number with a four-byte body, for types the parser cannot know
    // the length of.
    SettingsBytes& OfType(std::uint8_t type, const std::string& name)
    {
        Header(type, name);
        Card(4, 1);
        return Added();
    }

    // Forces the count in the header whatever was really added. Adding zero settings makes Added
    // write the number without changing it.
    SettingsBytes& Count(std::uint32_t count)
    {
        count_ = count;
        return Added(0);
    }

    // Returns the first size bytes as a copy. The size must not exceed Size().
    std::vector<std::uint8_t> Cut(std::size_t size) const
    {
        return { bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size) };
    }
    // The reference lasts only as long as the builder, so a caller using a temporary must copy the
    // bytes in the same expression.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    void Card(std::size_t size, std::uint32_t value)
    {
        for (std::size_t i = 0; i < size; ++i) {
            // Picks the bytes from the lowest up for little-endian and from the highest down for
            // big-endian. The length 15 in two bytes is 0f 00 or 00 0f.
            const std::size_t shift = 8 * (bigEndian_ ? size - 1 - i : i);
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

    void Padded(const std::string& text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        // Fills up to a multiple of four: 15 bytes get one zero, 7 get one, 16 get none. The outer
        // remainder turns a padding of four into none.
        bytes_.insert(bytes_.end(), (4 - text.size() % 4) % 4, 0);
    }

    // Writes what every setting starts with, whatever its type. The 15-byte name "Net/CursorBlink"
    // takes 16 bytes padded, so its header is 24 bytes long. The caller must write the value next
    // and then call Added.
    void Header(std::uint8_t type, const std::string& name)
    {
        bytes_.push_back(type);
        bytes_.push_back(0);
        Card(2, static_cast<std::uint32_t>(name.size()));
        Padded(name);
        Card(4, 3); // serial of its last change
    }

    // Rewrites the count in place at bytes 8 to 11, so the property is consistent after each
    // chained call.
    SettingsBytes& Added(std::uint32_t settings = 1)
    {
        count_ += settings;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t shift = 8 * (bigEndian_ ? 3 - i : i);
            bytes_[8 + i] = static_cast<std::uint8_t>(count_ >> shift);
        }
        return *this;
    }

    bool bigEndian_;
    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> bytes_;
};

TEST(XSettings, IntegersAmongStringsAndColoursInEitherByteOrder)
{
    for (const bool bigEndian : { false, true }) {
        SettingsBytes settings(bigEndian);
        // Strings and a colour stand between the integers, so the parser reaches the second
        // integer only if it steps over both by their right lengths.
        settings.String("Net/ThemeName", "Adwaita")
            .Integer("Net/CursorBlinkTimeout", 4)
            .Colour("Gtk/Colour")
            .Integer("Net/CursorBlinkTime", -1200)
            .String("Gtk/FontName", "Sans 10");
        const XSettingsIntegers expected { { "Net/CursorBlinkTimeout", 4 }, { "Net/CursorBlinkTime", -1200 } };
        EXPECT_EQ(ParseXSettingsIntegers(settings.Bytes()), expected) << (bigEndian ? "big" : "little") << "-endian";
    }
}

TEST(XSettings, WhatARunOnOrStrangeSettingLeavesStanding)
{
    SettingsBytes twoIntegers;
    twoIntegers.Integer("Net/CursorBlink", 0).Integer("Net/CursorBlinkTimeout", 4);
    // Measured on a builder with the first setting alone: 12 bytes of header and 28 of setting
    // make 40.
    const std::size_t firstEnds = SettingsBytes().Integer("Net/CursorBlink", 0).Size();
    const XSettingsIntegers first { { "Net/CursorBlink", 0 } };
    const XSettingsIntegers both { { "Net/CursorBlink", 0 }, { "Net/CursorBlinkTimeout", 4 } };
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        XSettingsIntegers Expected;
    };
    // Ten bytes end inside the 12-byte header. A cut at firstEnds + 6 keeps the second setting's
    // type, padding and name length and two bytes of its name. After the unknown type even the
    // sound integer "Y" is lost, because where it starts cannot be told.
    const std::vector<Case> cases {
        { "no bytes", {}, {} },
        { "a header cut short", twoIntegers.Cut(10), {} },
        { "the second setting cut in its value", twoIntegers.Cut(twoIntegers.Size() - 1), first },
        { "the second setting cut in its name", twoIntegers.Cut(firstEnds + 6), first },
        { "a count beyond the settings", SettingsBytes(twoIntegers).Count(1000).Bytes(), both },
        { "a count of none", SettingsBytes(twoIntegers).Count(0).Bytes(), {} },
        { "an unknown type", SettingsBytes().Integer("Net/CursorBlink", 0).OfType(9, "X").Integer("Y", 1).Bytes(),
            first },
        { "a string longer than the bytes",
            [] {
                auto bytes = SettingsBytes().String("Gtk/FontName", "Sans").Bytes();
                // The string's four length bytes lie just before its four bytes of text. Setting
                // the lowest and the highest turns 4 into 0xff0000ff, far more than the property
                // holds.
                bytes[bytes.size() - 8] = 0xff;
                bytes[bytes.size() - 5] = 0xff;
                return bytes;
            }(),
            {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseXSettingsIntegers(c.Bytes), c.Expected) << c.What;
}

TEST(CaretBlink, FollowsTheDesktopsSettingsAsGtkReadsThem)
{
    using std::chrono::seconds;
    struct Case {
        const char* What;
        XSettingsIntegers Settings;
        bool Blinks;
        // Empty when no blink time is published or when the published one is too short to use.
        std::optional<int> CycleMs;
        std::optional<seconds> RestsAfter;
    };
    // Timeouts are in seconds, blink times in milliseconds. A timeout of 0 switches blinking off,
    // a negative one falls back to 10 seconds, and a huge one means that the caret never rests. A
    // blink time of 1200 is taken over, while 20 is ignored.
    const std::vector<Case> cases {
        { "none published", {}, true, std::nullopt, seconds(10) },
        { "blinking off", { { "Net/CursorBlink", 0 } }, false, std::nullopt, seconds(10) },
        { "a timeout", { { "Net/CursorBlinkTimeout", 3 } }, true, std::nullopt, seconds(3) },
        { "a timeout of zero", { { "Net/CursorBlinkTimeout", 0 } }, false, std::nullopt, seconds(10) },
        { "a negative timeout", { { "Net/CursorBlinkTimeout", -5 } }, true, std::nullopt, seconds(10) },
        { "a timeout of years", { { "Net/CursorBlinkTimeout", 2147483647 } }, true, std::nullopt, std::nullopt },
        { "a blink time", { { "Net/CursorBlinkTime", 1200 } }, true, 1200, seconds(10) },
        { "a blink time too short", { { "Net/CursorBlinkTime", 20 } }, true, std::nullopt, seconds(10) },
    };
    for (const Case& c : cases) {
        const CaretBlink blink = CaretBlinkOf(c.Settings);
        EXPECT_EQ(blink.Blinks, c.Blinks) << c.What;
        EXPECT_EQ(blink.CycleMs, c.CycleMs) << c.What;
        EXPECT_EQ(blink.RestsAfter, c.RestsAfter) << c.What;
    }
}

} // namespace
