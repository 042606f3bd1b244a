#include "platform/replay/shot_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/render.h"

namespace tp::replay {

namespace {

bool write_file(const std::string& path, const std::string& data, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    const int saved = errno;
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        error = "cannot write " + path + ": " + std::strerror(wrote ? errno : saved);
        return false;
    }
    return true;
}

}  // namespace

bool make_folder(const std::string& dir, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        error = "cannot create the shots folder " + dir + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

std::string text_shot(const Display& d)
{
    std::string out;
    out.reserve(TEXT_ROWS * (TEXT_COLS * 3 + 1));
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            const unsigned char ch = d.cells[row * TEXT_COLS + col].ch;
            append_cell_utf8(out, ch);
        }
        out += '\n';
    }
    return out;
}

std::string attr_shot(const Display& d)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(TEXT_ROWS * (TEXT_COLS * 2 + 1));
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            const unsigned char attr = d.cells[row * TEXT_COLS + col].attr;
            out += hex[attr >> 4];
            out += hex[attr & 15];
        }
        out += '\n';
    }
    return out;
}

std::string pgm_shot(const unsigned char* page)
{
    std::string out = "P5\n640 350\n15\n";
    out.append(reinterpret_cast<const char*>(page), static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    return out;
}

bool write_shot_files(const std::string& dir, const std::string& name, const Display& d, std::string& error)
{
    const std::string base = (std::filesystem::path(dir) / name).string();
    // A name used again in the other mode must not leave a mixed set of files behind.
    static const char* const text_suffixes[] = {".txt", ".attr"};
    static const char* const graphics_suffixes[] = {".pgm", ".p0.pgm", ".p1.pgm"};
    std::error_code ec;
    if (d.graphics) {
        for (const char* s : text_suffixes) std::filesystem::remove(base + s, ec);
        if (!write_file(base + ".pgm", pgm_shot(d.pages[d.visual_page & 1]), error)) return false;
        if (!write_file(base + ".p0.pgm", pgm_shot(d.pages[0]), error)) return false;
        if (!write_file(base + ".p1.pgm", pgm_shot(d.pages[1]), error)) return false;
    } else {
        for (const char* s : graphics_suffixes) std::filesystem::remove(base + s, ec);
        if (!write_file(base + ".txt", text_shot(d), error)) return false;
        if (!write_file(base + ".attr", attr_shot(d), error)) return false;
    }
    auto picture = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    render_display(d, picture.get());
    return write_png(base + ".png", picture.get(), error);
}

}  // namespace tp::replay
