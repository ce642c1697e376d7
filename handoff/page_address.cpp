#include "handoff/page_address.h"

std::string_view BaseAddress()
{
    return "https://" SHOP_HOST "/ecommerce/reg/TQR/index.aspx?key=";
}

std::optional<std::string> PageAddress(std::string_view keyText)
{
    if (BaseAddress().size() + keyText.size() > kLongestPageAddress)
        return std::nullopt;
    std::string address(BaseAddress());
    address += keyText;
    return address;
}
