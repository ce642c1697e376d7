#include "handoff/page_address.h"

#include "handoff/query_value.h"

std::string_view BaseAddress()
{
    return "https://" SHOP_HOST "/ecommerce/reg/TQR/index.aspx?key=";
}

std::optional<std::string> PageAddress(std::string_view keyText)
{
    std::string address(BaseAddress());
    address += QueryValue(keyText);
    if (address.size() > kLongestPageAddress)
        return std::nullopt;
    return address;
}
