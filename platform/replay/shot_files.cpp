#include "platform/replay/shot_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/cp437.h"
#include "platform/render.h"
#include "platform/replay/png.h"

namespace tp::replay {

namespace {

std::string reason(int err) { return std::strerror(err); }

// Every byte, through short writes and interruptions.
bool write_all(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The text screen as 25 lines of 80 characters in UTF-8, each ending "\n".
const std::string& text_shot(const Display& d, std::string& out)
{
    out.clear();
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            const unsigned char ch = d.cells[row * TEXT_COLS + col].ch;
            append_cell_utf8(out, ch);
        }
        out += '\n';
    }
    return out;
}

// 25 lines of 160 lower-case hex digits, background then foreground per cell.
const std::string& attr_shot(const Display& d, std::string& out)
{
    static const char hex[] = "0123456789abcdef";
    out.clear();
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

// A graphics page as a binary PGM with colour numbers 0 to 15.
const std::string& pgm_shot(const unsigned char* page, std::string& out)
{
    out = "P5\n640 350\n15\n";
    out.append(reinterpret_cast<const char*>(page), static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    return out;
}

}  // namespace

ShotFolder::~ShotFolder()
{
    if (fd_ >= 0) ::close(fd_);
}

bool ShotFolder::open(const std::string& dir, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create the shots folder " + dir + ": " + (ec ? ec.message() : reason(errno));
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    dir_ = dir;
    return true;
}

std::string ShotFolder::shown(const std::string& file) const { return (std::filesystem::path(dir_) / file).string(); }

bool ShotFolder::write_file(const std::string& file, std::string_view data, std::string& error)
{
    // A fresh name that nothing else uses: O_EXCL refuses whatever is there, links included.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = "." + file + "." + std::to_string(::getpid()) + "-" + std::to_string(temp_serial_++) + ".tmp";
        fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            error = "cannot write " + shown(file) + ": " + reason(errno);
            return false;
        }
    }
    bool ok = write_all(fd, data);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The rename replaces a link or a FIFO under the name itself, never what it points to.
    if (ok && ::renameat(fd_, temp.c_str(), fd_, file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlinkat(fd_, temp.c_str(), 0);
        error = "cannot write " + shown(file) + ": " + reason(err);
    }
    return ok;
}

bool ShotFolder::remove_file(const std::string& file, std::string& error)
{
    if (::unlinkat(fd_, file.c_str(), 0) == 0 || errno == ENOENT) return true;
    error = "cannot remove " + shown(file) + ": " + reason(errno);
    return false;
}

bool ShotFolder::write(const std::string& name, const Display& d, std::string& error)
{
    if (fd_ < 0) {
        error = "no shots folder open";
        return false;
    }
    // A name used again in the other mode must not leave a mixed set of files behind.
    static const char* const text_suffixes[] = {".txt", ".attr"};
    static const char* const graphics_suffixes[] = {".pgm", ".p0.pgm", ".p1.pgm"};
    if (d.graphics) {
        for (const char* s : text_suffixes)
            if (!remove_file(name + s, error)) return false;
        if (!write_file(name + ".pgm", pgm_shot(d.pages[d.visual_page & 1], contents_), error)) return false;
        if (!write_file(name + ".p0.pgm", pgm_shot(d.pages[0], contents_), error)) return false;
        if (!write_file(name + ".p1.pgm", pgm_shot(d.pages[1], contents_), error)) return false;
    } else {
        for (const char* s : graphics_suffixes)
            if (!remove_file(name + s, error)) return false;
        if (!write_file(name + ".txt", text_shot(d, contents_), error)) return false;
        if (!write_file(name + ".attr", attr_shot(d, contents_), error)) return false;
    }
    picture_.resize(static_cast<std::size_t>(SCREEN_W) * SCREEN_H);
    render_display(d, picture_.data());
    std::string_view png;
    std::string why;
    if (!png_.encode(picture_.data(), png, why)) {
        error = "cannot write " + shown(name + ".png") + ": " + why;
        return false;
    }
    return write_file(name + ".png", png, error);
}

}  // namespace tp::replay
