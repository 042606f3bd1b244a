#include "platform/replay/shot_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/cp437.h"
#include "platform/files/write_all.h"
#include "platform/render.h"
#include "platform/replay/png.h"

namespace tp::replay {

namespace {

std::string reason(int err) { return std::strerror(err); }

// The temporary file being written, for a signal that ends the run meanwhile:
// the folder's descriptor (-1: none) and the file's name in it. Both change
// only while the signals below are held back.
volatile std::sig_atomic_t in_flight_dir = -1;
char in_flight_name[NAME_MAX + 1];

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t ending_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    return set;
}

// Ends the run as the signal would have, without the temporary file.
extern "C" void remove_in_flight(int sig)
{
    if (in_flight_dir >= 0) ::unlinkat(in_flight_dir, in_flight_name, 0);
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // delivered as the handler returns
}

// Once a run, and only over the default action: a signal ignored stays ignored.
void remove_in_flight_on_signals()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : ending_signals) {
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) != 0 || was.sa_handler != SIG_DFL) continue;
        struct sigaction now {};
        now.sa_handler = remove_in_flight;
        now.sa_mask = ending_signal_set();
        ::sigaction(sig, &now, nullptr);
    }
}

// Holds the ending signals back for its lifetime, so that a file and its
// in-flight name come and go together.
class SignalsHeld {
public:
    SignalsHeld()
    {
        const sigset_t set = ending_signal_set();
        ::pthread_sigmask(SIG_BLOCK, &set, &was_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &was_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t was_;
};

// ".FILE.XXXXXXXXXXXX.tmp" with random letters and digits, so that no one
// can make the name before we do; false with errno set when there is no
// randomness to be had, or when the name would not fit where a signal
// handler finds it (a file system may take longer names than NAME_MAX).
bool temporary_name(const std::string& file, std::string& temp)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12];
    for (std::size_t got = 0; got < sizeof bytes;) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        got += static_cast<std::size_t>(n);
    }
    temp = "." + file + ".";
    for (unsigned char b : bytes) temp += letters[b % (sizeof letters - 1)];
    temp += ".tmp";
    if (temp.size() >= sizeof in_flight_name) {
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

// The first part of `dir` that is a link to nothing, or empty.
std::string dangling_link(const std::string& dir)
{
    std::filesystem::path so_far;
    for (const std::filesystem::path& part : std::filesystem::path(dir)) {
        so_far /= part;
        struct stat st {};
        if (::lstat(so_far.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(so_far.c_str(), &st) != 0 &&
            errno == ENOENT)
            return so_far.string();
    }
    return {};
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
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        const std::string link = made ? dangling_link(dir) : "";
        if (!made)
            error = "cannot open the shots folder " + dir + ": " + reason(err);
        else if (!link.empty())
            error = "cannot create the shots folder " + dir + ": " + link + " is a dangling link";
        else
            error = "cannot create the shots folder " + dir + ": " + made.message();
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    dir_ = dir;
    remove_in_flight_on_signals();
    return true;
}

std::string ShotFolder::shown(const std::string& file) const { return (std::filesystem::path(dir_) / file).string(); }

bool ShotFolder::write_file(const std::string& file, std::string_view data, std::string& error)
{
    std::string temp;
    int fd = -1;
    {
        const SignalsHeld held;
        // O_EXCL refuses whatever is there, links included: a name taken is drawn again.
        for (int attempt = 0; fd < 0; ++attempt) {
            if (temporary_name(file, temp))
                fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || attempt == 100)) {
                error = "cannot write " + shown(file) + ": " + reason(errno);
                return false;
            }
        }
        // temporary_name made it to fit.
        std::memcpy(in_flight_name, temp.c_str(), temp.size() + 1);
        in_flight_dir = fd_;
    }
    bool ok = files::write_all(fd, data);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    const SignalsHeld held;
    // The rename replaces a link or a FIFO under the name itself, never what it points to.
    if (ok && ::renameat(fd_, temp.c_str(), fd_, file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlinkat(fd_, temp.c_str(), 0);
        error = "cannot write " + shown(file) + ": " + reason(err);
    }
    in_flight_dir = -1;
    return ok;
}

bool ShotFolder::remove_file(const std::string& file, std::string& error)
{
    if (::unlinkat(fd_, file.c_str(), 0) == 0 || errno == ENOENT) return true;
    error = "cannot remove " + shown(file) + ": " + reason(errno);
    return false;
}

bool ShotFolder::write(const std::string& name, const Display& d, const Palette& palette, std::string& error)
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
    render_display(d, picture_.data(), palette);
    std::string_view png;
    std::string why;
    if (!png_.encode(picture_.data(), png, why)) {
        error = "cannot write " + shown(name + ".png") + ": " + why;
        return false;
    }
    return write_file(name + ".png", png, error);
}

}  // namespace tp::replay
