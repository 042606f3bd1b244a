/*
 * Reads and writes PNG through libpng's simplified png_image interface, converting between RGBA
 * bytes and Picture's 0xAARRGGBB pixels. new_image prepares every image, and failed copies
 * libpng's message into the error string and frees the image. image_of packs a picture into RGB or
 * RGBA bytes, which both write_png and encode_png then hand to libpng. Each function returns false
 * with error set when libpng fails.
 */
#include "tools/png_file.h"

#include <png.h>

#include <cstring>

namespace tp::tools {

namespace {

// The simplified interface reports errors through the image, with no longjmp across our frames.
png_image new_image()
{
    png_image image;
    // The simplified interface expects a zeroed structure with only the version set before its
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

bool failed(png_image& image, const std::string& what, const std::string& path, std::string& error)
{
    // The message lives in the image, so it is copied before png_image_free releases it.
    error = "cannot " + what + " " + path + ": " + image.message;
    png_image_free(&image);
    return false;
}

}  // namespace

bool read_png(const std::string& path, Picture& picture, std::string& error)
{
    png_image image = new_image();
    if (!png_image_begin_read_from_file(&image, path.c_str())) return failed(image, "read", path, error);
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format set just above, so the buffer holds 4 bytes a pixel.
    // Setting the format afterwards would size it for the file's own format.
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng work the stride out from the width and format.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return failed(image, "read", path, error);
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned char* p = &rgba[4 * i];
        // libpng gives R, G, B, A in that order, and alpha moves to the top byte. Bytes 0A 14 1E
        // FF, for example, become 0xFF0A141E.
        picture.pixels[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return true;
}

namespace {

// The picture's rows as the simplified interface takes them, and the image that describes them.
png_image image_of(const Picture& picture, bool alpha, std::vector<unsigned char>& bytes)
{
    bytes.reserve(picture.pixels.size() * (alpha ? 4 : 3));
    for (const std::uint32_t p : picture.pixels) {
        bytes.push_back(static_cast<unsigned char>(p >> 16));
        bytes.push_back(static_cast<unsigned char>(p >> 8));
        bytes.push_back(static_cast<unsigned char>(p));
        // Alpha goes last, as PNG_FORMAT_RGBA expects. Without alpha, the top byte is dropped.
        if (alpha) bytes.push_back(static_cast<unsigned char>(p >> 24));
    }
    png_image image = new_image();
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return image;
}

}  // namespace

bool write_png(const std::string& path, const Picture& picture, bool alpha, std::string& error)
{
    std::vector<unsigned char> bytes;
    png_image image = image_of(picture, alpha, bytes);
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr))
        return failed(image, "write", path, error);
    return true;
}

bool encode_png(const Picture& picture, bool alpha, std::vector<unsigned char>& png, std::string& error)
{
    std::vector<unsigned char> bytes;
    png_image image = image_of(picture, alpha, bytes);
    png_alloc_size_t size = 0;
    // The first call only measures.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr))
        return failed(image, "encode", "a picture", error);
    // The first call left the size it needs in size.
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, bytes.data(), 0, nullptr))
        return failed(image, "encode", "a picture", error);
    // Shrinks the buffer to the byte count the second call reports writing.
    png.resize(size);
    return true;
}

}  // namespace tp::tools
