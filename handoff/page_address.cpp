#include "handoff/page_address.h"

std::string_view BaseAddress()
{
    return "https://" SHOP_HOST "/ecommerce/reg/TQR/index.aspx?key=";
}

std::string PageAddress(std::string_view keyText)
{
    std::string address(BaseAddress());
    address += keyText;
    return address;
}
