#include <png.h>

#include <cstring>
#include <vector>

#include "platform/replay/shot_files.h"

namespace tp::replay {

bool write_png(const std::string& path, const std::uint32_t* pixels, std::string& error)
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
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), SCREEN_W * 3, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace tp::replay
