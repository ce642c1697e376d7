#pragma once

#include "platform/types.h"

#include <chrono>
#include <string>
#include <vector>

class TBitmap;

// What reached the desktop hand-off, and what the launch button showed at that moment.
struct HandOff {
    std::string Address;
    const TBitmap* ButtonPicture;
    std::chrono::steady_clock::time_point At;
};

std::vector<HandOff>& RecordedHandOffs();
// The keys reported as too long to open, each as the notice, the moment and the button's picture.
std::vector<HandOff>& RecordedRefusals();
