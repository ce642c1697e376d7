#pragma once

#include "picture_file.h"

#include <string>

// How a freshly drawn picture file differs from the committed one. Headers, directories, row
// padding and the other structure must match exactly; a sample may move by up to `tolerance`
// levels, as processors round a drawing differently. Returns "" when the two agree, otherwise
// the file and what differs first. The kind of file comes from the name: .bmp, .ico or .png.
std::string pictureDifference(const std::string& name, const Bytes& drawn, const Bytes& committed, int tolerance);
