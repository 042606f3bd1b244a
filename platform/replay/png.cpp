#include "platform/replay/png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/machine.h"

namespace tp::replay {

bool encode_png(const std::uint32_t* pixels, std::string& png, std::string& error)
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(SCREEN_W) * SCREEN_H * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(SCREEN_W) * SCREEN_H; ++i) {
        rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
    }
    // The simplified interface reports errors through the image, with no longjmp across our frames.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_W;
    image.height = SCREEN_H;
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;  // shots are written often and read rarely: favour speed over size
    // Encoded into memory, so the file itself goes through the same safe writer as the others.
    png_alloc_size_t size = 0;
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), SCREEN_W * 3, nullptr) != 0;
    if (ok) {
        png.resize(size);
        ok = png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), SCREEN_W * 3, nullptr) != 0;
        png.resize(size);
    }
    if (!ok) {
        error = std::string("PNG encoder: ") + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace tp::replay
