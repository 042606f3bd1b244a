// Writes the icon's pictures, drawn by the same code as the window's icon:
// for the icon theme, DIR/NxN/apps/tintpuzzler.png for every installed size;
// with --page, DIR/icon-N.png for the page's sizes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "platform/present/icon.h"
#include "tools/png_file.h"

namespace {

bool write_icon(const std::filesystem::path& file, int size)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    tp::tools::Picture icon{size, size, tp::present::draw_icon(size)};
    std::string error;
    if (tp::tools::write_png(file.string(), icon, true, error)) return true;
    std::fprintf(stderr, "tintpuzzler-icons: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool page = argc == 3 && std::strcmp(argv[1], "--page") == 0;
    if (argc != 2 && !page) {
        std::fprintf(stderr, "usage: tintpuzzler-icons [--page] DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    const std::span<const int> sizes = page ? std::span<const int>(tp::present::ICON_PAGE_SIZES)
                                            : std::span<const int>(tp::present::ICON_SIZES);
    for (const int size : sizes) {
        const std::string n = std::to_string(size);
        const std::filesystem::path file =
            page ? dir / ("icon-" + n + ".png") : dir / (n + "x" + n) / "apps" / "tintpuzzler.png";
        if (!write_icon(file, size)) return 1;
    }
    return 0;
}
