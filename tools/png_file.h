// PNG files for the build tools: pictures as 0xAARRGGBB pixels, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tp::tools {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// Any PNG, as opaque or translucent 0xAARRGGBB.
bool read_png(const std::string& path, Picture& picture, std::string& error);
// With alpha, or as plain RGB when every pixel is opaque anyway.
bool write_png(const std::string& path, const Picture& picture, bool alpha, std::string& error);
// The same bytes as write_png puts in a file.
bool encode_png(const Picture& picture, bool alpha, std::vector<unsigned char>& png, std::string& error);

}  // namespace tp::tools
