/*
 * Follows a typed key on its way to the shop page: Trim strips its ends, QueryValue escapes the
 * bytes that would upset the query, and PageAddress gives the base address with the key appended,
 * or nothing when that would pass 800 bytes. Tables supply the cases for trimming, keys and
 * lengths, the keys coming from tests/keys.json; the escaping test walks all 256 byte values
 * instead.
 */
#include "handoff/page_address.h"
#include "tests/case_name.h"
#include "tests/key_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct TrimCase {
    const char* Name;
    // A std::string, not a char pointer, because the all-blank case has a zero byte among its six.
    std::string Text;
    std::string Trimmed;
};

// The literals with an inner control character are split after it because \x01C would be read as
// the single code 1C.
const TrimCase kTrimCases[] = {
    { "blanks around go", "  ABCD-1234 \t ", "ABCD-1234" },
    { "blanks inside stay", " AB CD  12 ", "AB CD  12" },
    { "control characters around go", std::string("\x01\x1f\r\nKEY\n\0", 8), "KEY" },
    { "control characters inside stay",
        "A\tB\x01"
        "C",
        "A\tB\x01"
        "C" },
    { "code 127 stays at the ends",
        "\x7f"
        "KEY\x7f",
        "\x7f"
        "KEY\x7f" },
    { "bytes above 127 stay at the ends", "\xa0KEY\xff", "\xa0KEY\xff" },
    { "multi-byte characters are kept whole", " \xc3\xa9t\xc3\xa9 ", "\xc3\xa9t\xc3\xa9" },
    { "all blank and control becomes empty", std::string(" \t\x01\x20\0 ", 6), "" },
    { "empty stays empty", "", "" },
    { "the prompt keeps its full stops", "Enter Key Here....", "Enter Key Here...." },
};

class TrimTest : public testing::TestWithParam<TrimCase> { };

TEST_P(TrimTest, RemovesOnlyLeadingAndTrailingCodesUpTo32)
{
    // The cases with bytes above 127 matter where char is signed: a0 is then -96, and a signed
    // comparison with 32 would trim it.
    EXPECT_EQ(Trim(GetParam().Text), GetParam().Trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTest, testing::ValuesIn(kTrimCases), [](const auto& info) { return CaseName(info.param.Name); });

constexpr std::string_view kBaseAddress = "https://" SHOP_HOST "/ecommerce/reg/TQR/index.aspx?key=";

TEST(PageAddress, BaseAddressIsTheShopPageWithAnOpenKeyQuery)
{
    EXPECT_EQ(BaseAddress(), kBaseAddress);
}

class KeyTable : public testing::TestWithParam<KeyCase> { };

TEST_P(KeyTable, TheShopReadsTheTrimmedKeyAndOtherKeysGoAsTheyAlwaysHave)
{
    const KeyCase& key = GetParam();
    EXPECT_EQ(Trim(key.Typed), key.Reads);
    // PageAddress gets the key already trimmed, the form in which Reads holds it.
    const auto address = PageAddress(key.Reads);
    ASSERT_EQ(address.has_value(), key.Goes);
    if (address)
        EXPECT_EQ(*address, std::string(kBaseAddress) + key.Sent);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable,
    testing::ValuesIn(KeyCases(SOURCE_DIR "/tests/keys.json", kBaseAddress.size())),
    [](const auto& info) { return CaseName(info.param.Name); });

// Only these bytes change the query value or the hand-off; every other byte, blanks and the
// bytes of letters beyond ASCII included, goes as it is.
TEST(QueryValue, EscapesControlCharactersAndTheFiveThatEndSplitOrChangeTheValue)
{
    const std::string_view escaped = "%&+#\"";
    for (int code = 0; code < 256; ++code) {
        // Built by count so that code 0 is a string of one byte, not an empty one.
        const std::string byte(1, static_cast<char>(code));
        const bool escapes = code < 32 || code == 127 || escaped.find(byte) != std::string_view::npos;
        // Room for a percent sign, two digits and the closing zero; code 10 becomes %0A.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", code);
        EXPECT_EQ(QueryValue(byte), escapes ? std::string(hex) : byte) << "code " << code;
    }
}

// Keys that make the address end just before, on or after the limit, which counts bytes of
// UTF-8 and never cuts a character.
struct LengthCase {
    const char* Name;
    std::size_t Ascii; // the key's ASCII letters before its last character
    std::string Last;
    bool Goes;
};

// Bytes left for the key within 800. After kRoom - 1 letters, a one-byte character ends on the
// limit, a two-byte one at 801 and a three-byte one at 802.
constexpr std::size_t kRoom = 800 - kBaseAddress.size();

const LengthCase kLengthCases[] = {
    { "one byte short", kRoom - 2, "K", true },
    { "on the limit", kRoom - 1, "K", true },
    { "one byte past", kRoom, "K", false },
    { "a two-byte character ending on the limit", kRoom - 2, "\xc3\xa9", true },
    { "a two-byte character ending one past", kRoom - 1, "\xc3\xa9", false },
    { "a three-byte character ending on the limit", kRoom - 3, "\xe9\x8d\xb5", true },
    { "a three-byte character ending two past", kRoom - 1, "\xe9\x8d\xb5", false },
    { "a four-byte character ending on the limit", kRoom - 4, "\xf0\x9d\x84\x9e", true },
    { "a four-byte character ending one past", kRoom - 3, "\xf0\x9d\x84\x9e", false },
    { "far past", 100'000, "K", false },
};

class AddressLength : public testing::TestWithParam<LengthCase> { };

TEST_P(AddressLength, GoesWholeUpTo800BytesAndNotAtAllPastThem)
{
    // Neither the letter K nor bytes above 127 are escaped, so one key byte is one address byte
    // and the lengths in the table hold.
    const std::string key = std::string(GetParam().Ascii, 'K') + GetParam().Last;
    const auto address = PageAddress(key);
    ASSERT_EQ(address.has_value(), GetParam().Goes);
    if (address)
        EXPECT_EQ(*address, std::string(kBaseAddress) + key);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AddressLength, testing::ValuesIn(kLengthCases), [](const auto& info) { return CaseName(info.param.Name); });

} // namespace
