#pragma once

// Reads the committed pictures byte by byte, independently of the program that draws them.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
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

// A bottom-up 24-bit DIB file, read as top-down rows of red-green-blue.
struct Picture {
    int width = 0, height = 0;
    Bytes file;

    explicit Picture(const std::string& name)
        : file(artFile(name))
    {
        width = s32(file, 18);
        height = s32(file, 22);
    }
    Rgb at(int x, int y) const
    {
        const size_t row = size_t((3 * width + 3) / 4 * 4);
        const size_t p = 54 + size_t(height - 1 - y) * row + size_t(3 * x);
        return { file.at(p + 2), file.at(p + 1), file.at(p) };
    }
    double greyAt(int x, int y) const { return grey(at(x, y)); }
};
