// Writes the icon theme's pictures: DIR/NxN/apps/tintpuzzler.png for every
// installed size, drawn by the same code as the window's icon.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/icon.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintpuzzler-icons DIR\n");
        return 2;
    }
    for (const int size : tp::sdl::ICON_SIZES) {
        const std::filesystem::path dir =
            std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = (dir / "tintpuzzler.png").string();
        const auto argb = tp::sdl::draw_icon(size);
        std::vector<unsigned char> rgba;
        for (const std::uint32_t p : argb)
            for (const int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<unsigned char>(p >> shift));
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(size);
        image.height = static_cast<png_uint_32>(size);
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), size * 4, nullptr)) {
            std::fprintf(stderr, "tintpuzzler-icons: cannot write %s: %s\n", path.c_str(), image.message);
            png_image_free(&image);
            return 1;
        }
    }
    return 0;
}
