// Writes the icon theme's pictures: DIR/NxN/apps/tintpuzzler.png for every
// installed size, drawn by the same code as the window's icon.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/present/icon.h"
#include "tools/png_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tintpuzzler-icons DIR\n");
        return 2;
    }
    for (const int size : tp::present::ICON_SIZES) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        tp::tools::Picture icon{size, size, tp::present::draw_icon(size)};
        std::string error;
        if (!tp::tools::write_png((dir / "tintpuzzler.png").string(), icon, true, error)) {
            std::fprintf(stderr, "tintpuzzler-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
