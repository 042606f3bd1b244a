// Writes the icon's pictures, drawn by the same code as the window's icon:
// for the icon theme, DIR/NxN/apps/tintpuzzler.png for every installed size;
// with --page, DIR/icon-N.png for the page's sizes; with --ico, one Windows
// icon file holding every installed size, for the Windows program.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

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

void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One picture of an icon file as Windows has always read it: a bitmap
// header of twice the height, the colours from the bottom row up, then a
// mask of one bit a pixel, set where the icon is transparent.
std::vector<unsigned char> ico_bitmap(int size)
{
    const std::vector<std::uint32_t> px = tp::present::draw_icon(size);
    const int mask_row = (size + 31) / 32 * 4;
    std::vector<unsigned char> out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size * 2));
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) put32(out, px[static_cast<std::size_t>(y) * size + x]);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<std::size_t>(mask_row), 0);
        for (int x = 0; x < size; ++x)
            if ((px[static_cast<std::size_t>(y) * size + x] >> 24) == 0) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The large pictures as PNG, which Windows reads inside an icon file too:
// a quarter of the bytes of a bitmap.
bool ico_png(int size, std::vector<unsigned char>& out)
{
    const tp::tools::Picture icon{size, size, tp::present::draw_icon(size)};
    if (std::string error; !tp::tools::encode_png(icon, true, out, error)) {
        std::fprintf(stderr, "tintpuzzler-icons: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool write_ico(const std::filesystem::path& file)
{
    std::vector<std::vector<unsigned char>> pictures;
    for (const int size : tp::present::ICON_SIZES) {
        std::vector<unsigned char> picture;
        if (size < 128)
            picture = ico_bitmap(size);
        else if (!ico_png(size, picture))
            return false;
        pictures.push_back(std::move(picture));
    }
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(pictures.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int size = tp::present::ICON_SIZES[i];
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));  // 0 stands for 256
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(pictures[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const auto& p : pictures) out.insert(out.end(), p.begin(), p.end());
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (f.flush()) return true;
    std::fprintf(stderr, "tintpuzzler-icons: cannot write %s\n", file.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) return write_ico(argv[2]) ? 0 : 1;
    const bool page = argc == 3 && std::strcmp(argv[1], "--page") == 0;
    if (argc != 2 && !page) {
        std::fprintf(stderr, "usage: tintpuzzler-icons [--page] DIR | --ico FILE\n");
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
