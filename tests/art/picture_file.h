#pragma once

// Reads the committed pictures byte by byte, independently of the program that draws them.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline Bytes artFile(const std::string& name)
{
    return readBytes(std::string(ART_DIR) + "/" + name);
}

inline std::uint32_t u16(const Bytes& b, size_t at)
{
    return b.at(at) | b.at(at + 1) << 8;
}
inline std::uint32_t u32(const Bytes& b, size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}
inline std::int32_t s32(const Bytes& b, size_t at)
{
    return std::int32_t(u32(b, at));
}

using Rgb = std::array<int, 3>;

inline double grey(const Rgb& c)
{
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// The file of a picture drawn at `scale`: the larger ones carry "@2x" before the extension.
inline std::string scaledName(const std::string& name, int scale)
{
    return scale == 1
        ? name
        : name.substr(0, name.rfind('.')) + "@" + std::to_string(scale) + "x" + name.substr(name.rfind('.'));
}

// A bottom-up 24-bit DIB file of a picture drawn at `scale` device pixels per design pixel, read
// as top-down rows of red-green-blue. `at` takes design pixels: the mean of the device pixels
// that draw one; `device` takes the file's own pixels.
struct Picture {
    int width = 0, height = 0, scale = 1;
    Bytes file;

    explicit Picture(const std::string& name, int scale = 1)
        : scale(scale)
        , file(artFile(scaledName(name, scale)))
    {
        width = s32(file, 18);
        height = s32(file, 22);
    }
    Rgb device(int x, int y) const
    {
        const size_t row = size_t((3 * width + 3) / 4 * 4);
        const size_t p = 54 + size_t(height - 1 - y) * row + size_t(3 * x);
        return { file.at(p + 2), file.at(p + 1), file.at(p) };
    }
    Rgb at(int x, int y) const
    {
        Rgb sum {};
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                for (int i = 0; i < 3; ++i)
                    sum[i] += device(x * scale + dx, y * scale + dy)[i];
        const int n = scale * scale;
        return { (sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n };
    }
    double greyAt(int x, int y) const { return grey(at(x, y)); }
};

// Each picture is read once per test program.
inline const Picture& picture(const std::string& name, int scale)
{
    static std::map<std::string, Picture> read;
    const std::string file = scaledName(name, scale);
    auto found = read.find(file);
    if (found == read.end())
        found = read.emplace(file, Picture(name, scale)).first;
    return found->second;
}
