#include "platform/replay/png.h"

#include <png.h>

#include <cstring>

#include "platform/machine.h"

namespace tp::replay {

bool PngEncoder::encode(const std::uint32_t* pixels, std::string_view& png, std::string& error)
{
    constexpr std::size_t count = static_cast<std::size_t>(SCREEN_W) * SCREEN_H;
    rgb_.resize(count * 3);
    // Locals, as a byte stored may alias anything the compiler would otherwise read again.
    unsigned char* rgb = rgb_.data();
    for (std::size_t i = 0; i < count; ++i, rgb += 3) {
        const std::uint32_t pixel = pixels[i];
        rgb[0] = static_cast<unsigned char>(pixel >> 16);
        rgb[1] = static_cast<unsigned char>(pixel >> 8);
        rgb[2] = static_cast<unsigned char>(pixel);
    }
    // The simplified interface reports errors through the image, with no longjmp across our frames.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_W;
    image.height = SCREEN_H;
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;  // shots are written often and read rarely: favour speed over size
    // Into memory, so the file goes through the same safe writer as the others; room for the
    // largest file it can make, so it encodes once rather than once to measure and again.
    out_.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = out_.size();
    if (png_image_write_to_memory(&image, out_.data(), &size, 0, rgb_.data(), SCREEN_W * 3, nullptr) == 0) {
        error = std::string("PNG encoder: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png = std::string_view(reinterpret_cast<const char*>(out_.data()), size);
    return true;
}

}  // namespace tp::replay
