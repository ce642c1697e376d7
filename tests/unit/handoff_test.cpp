#include "handoff/page_address.h"
#include "handoff/trim.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TrimCase {
    const char* Name;
    std::string Text;
    std::string Trimmed;
};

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
    EXPECT_EQ(Trim(GetParam().Text), GetParam().Trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTest, testing::ValuesIn(kTrimCases), [](const auto& info) { return CaseName(info.param.Name); });

TEST(PageAddress, BaseAddressIsTheShopPageWithAnOpenKeyQuery)
{
    EXPECT_EQ(BaseAddress(), "https://" SHOP_HOST "/ecommerce/reg/TQR/index.aspx?key=");
}

TEST(PageAddress, AppendsTheKeyUnescaped)
{
    const std::string base(BaseAddress());
    for (const std::string key :
        { "", "ABCD-1234", "Enter Key Here....", "a b&c;d|e$(f)`g`'h\"i%20#j?k=l", "\xc3\xa9t\xc3\xa9" })
        EXPECT_EQ(PageAddress(key), base + key) << key;
}

} // namespace
