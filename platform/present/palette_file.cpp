/*
 * Finds, reads and writes the one-line file that remembers a window's palette, on each system's
 * own file calls chosen at build time. palette_file builds the path from the environment.
 * remembered_palette reads at most MOST_READ+1 bytes through read_small and looks the line up with
 * palette_index. remember_palette makes the folders, writes the name into a fresh temporary file
 * beside the target with write_new, then renames it over the target with replace. starting_palette
 * prefers a valid command-line choice, then the remembered one, then 0; the temporary-name serial
 * is the only state kept between calls.
 */
#include "platform/present/palette_file.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include "platform/present/utf16.h"
#else
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/files/write_all.h"
#include "platform/palette.h"

namespace tp::present {

namespace {

// Far more than any palette's name: a larger file is not one this program wrote.
constexpr std::size_t MOST_READ = 256;

// What read_small found under a name: `other` is anything but a regular file.
enum class Found { nothing, file, other, unreadable };

#ifdef _WIN32
constexpr char SEPARATOR = '\\';

// The system's words for its last error, without the line end it adds.
std::string last_error()
{
    wchar_t* text = nullptr;
    const DWORD code = GetLastError();
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its pointer
    // through &text, hence the cast; that buffer is released with LocalFree below.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no words for the code, the number alone is given.
    std::string why = text != nullptr ? utf8_of(text) : "error " + std::to_string(code);
    if (text != nullptr) LocalFree(text);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.')) why.pop_back();
    return why;
}

std::string environment(const wchar_t* name)
{
    const wchar_t* v = _wgetenv(name);
    return v != nullptr ? utf8_of(v) : std::string();
}

bool make_folder(const std::string& dir, std::string& why)
{
    // An existing folder counts as made, so make_folders can call this for every level of a path.
    if (CreateDirectoryW(utf16_of(dir).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    why = last_error();
    return false;
}

Found read_small(const std::string& path, std::string& text, std::string& why)
{
    // Sharing both read and write lets the file be opened while another program has it open.
    const HANDLE h = CreateFileW(utf16_of(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A missing file and a missing folder on the way both mean nothing is remembered.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return Found::nothing;
        // Opening a folder fails here; its attributes tell it apart from an unreadable file. The
        // code is restored first because this call may overwrite it, and last_error reads it
        // again.
        const DWORD attributes = GetFileAttributesW(utf16_of(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Found::other;
        SetLastError(code);
        why = last_error();
        return Found::unreadable;
    }
    // Devices and pipes report another type and are refused before any read.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return Found::other;
    }
    // One byte beyond MOST_READ is asked for, so the caller can tell a longer file from one
    // exactly MOST_READ long.
    text.assign(MOST_READ + 1, '\0');
    DWORD got = 0;
    const bool ok = ReadFile(h, text.data(), MOST_READ + 1, &got, nullptr);
    if (!ok) why = last_error();
    CloseHandle(h);
    // Trimmed to the bytes actually read, after a failed read too.
    text.resize(got);
    return ok ? Found::file : Found::unreadable;
}

// A new file with the text in it; false when it could not be made (taken:
// the name was someone else's) or written, in which case it is gone again.
bool write_new(const std::string& path, const std::string& text, bool& taken, std::string& why)
{
    // CREATE_NEW fails on any existing name, so no file is ever overwritten; sharing 0 keeps
    // others out while it is written.
    const HANDLE h =
        CreateFileW(utf16_of(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Only an existing name counts as taken, which lets the caller try another name.
        taken = GetLastError() == ERROR_FILE_EXISTS;
        why = last_error();
        return false;
    }
    DWORD put = 0;
    // A short write counts as failure even when WriteFile reports success.
    bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size();
    if (!ok) why = last_error();
    // A failing close is reported only when the write itself succeeded, so the first error's
    // reason is kept.
    if (!CloseHandle(h) && ok) {
        why = last_error();
        ok = false;
    }
    // A partly written file is deleted so no temporary file stays behind.
    if (!ok) DeleteFileW(utf16_of(path).c_str());
    return ok;
}

bool replace(const std::string& from, const std::string& to, std::string& why)
{
    // MOVEFILE_REPLACE_EXISTING lets the rename overwrite the old palette file in one step.
    if (MoveFileExW(utf16_of(from).c_str(), utf16_of(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    why = last_error();
    return false;
}

void remove_file(const std::string& path) { DeleteFileW(utf16_of(path).c_str()); }

unsigned long process_id() { return GetCurrentProcessId(); }
#else
constexpr char SEPARATOR = '/';

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

bool make_folder(const std::string& dir, std::string& why)
{
    // The mode is narrowed by the process umask.
    if (::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) return true;
    why = std::strerror(errno);
    return false;
}

Found read_small(const std::string& path, std::string& text, std::string& why)
{
    // Not blocked by a FIFO planted under the name: it is opened without waiting, then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR: part of the path is a file, so nothing can be remembered under it.
        if (errno == ENOENT || errno == ENOTDIR) return Found::nothing;
        why = std::strerror(errno);
        // A folder usually opens read-only and is then refused by the S_ISREG check below; EISDIR
        // covers a system where open itself refuses it.
        return errno == EISDIR ? Found::other : Found::unreadable;
    }
    struct stat st {};
    // Anything but a regular file is refused, and a failing fstat is treated the same.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Found::other;
    }
    text.assign(MOST_READ + 1, '\0');
    std::size_t got = 0;
    // read may return fewer bytes than asked, so it loops until the buffer is full or the file
    // ends; an interrupted read is retried.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return Found::unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return Found::file;
}

bool write_new(const std::string& path, const std::string& text, bool& taken, std::string& why)
{
    // O_EXCL fails on any existing name and O_NOFOLLOW refuses a symbolic link, so only a fresh
    // file is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
        why = std::strerror(errno);
        return false;
    }
    bool ok = files::write_all(fd, text);
    if (!ok) why = std::strerror(errno);
    // A failing close is reported only when the write succeeded, keeping the first reason.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    // A partly written file is removed so no temporary file stays behind.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool replace(const std::string& from, const std::string& to, std::string& why)
{
    // A link under the name is replaced, never followed.
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }
#endif

std::string joined(std::string dir, std::string_view name)
{
    // A separator is added only when dir lacks one, with '/' also accepted on Windows: joined("a",
    // "b") and joined("a/", "b") both give "a/b" on Linux. An empty dir gives the name alone.
    if (!dir.empty() && dir.back() != SEPARATOR && dir.back() != '/') dir += SEPARATOR;
    return dir + std::string(name);
}

// Every folder on the way to `dir`, made when missing.
bool make_folders(const std::string& dir, std::string& why)
{
    // Starting the search at 1 skips a leading separator, so the root is never made alone. Each
    // prefix is made in turn: "/h/u/x" makes "/h", "/h/u", then the whole. A prefix ending in ':',
    // as "C:" in "C:\x", is a drive and is skipped.
    for (std::size_t at = dir.find_first_of("/\\", 1); at != std::string::npos; at = dir.find_first_of("/\\", at + 1))
        if (dir[at - 1] != ':' && !make_folder(dir.substr(0, at), why)) return false;
    // The last folder has no separator after it, so it is made here.
    return make_folder(dir, why);
}

}  // namespace

std::string palette_file()
{
#ifdef _WIN32
    const std::string appdata = environment(L"APPDATA");
    // An unset or empty APPDATA gives an empty path, which the callers treat as having no file.
    return appdata.empty() ? std::string() : joined(joined(appdata, "tintpuzzler"), "palette");
#else
    // Only an absolute path names a configuration folder; any other is ignored.
    if (const std::string config = environment("XDG_CONFIG_HOME"); config.starts_with('/'))
        return joined(joined(config, "tintpuzzler"), "palette");
    // HOME/.config is used when XDG_CONFIG_HOME is unset, empty or relative.
    const std::string home = environment("HOME");
    return home.empty() ? std::string() : joined(joined(joined(home, ".config"), "tintpuzzler"), "palette");
#endif
}

std::optional<std::size_t> remembered_palette(const std::string& file, std::FILE* err)
{
    // An empty path means no configuration folder: nothing is remembered and nothing is said.
    if (file.empty()) return std::nullopt;
    // Each reason to ignore the file is one line on err, and the caller then falls back as though
    // nothing were remembered.
    const auto ignored = [&](const std::string& why) {
        std::fprintf(err, "tintpuzzler: ignoring %s: %s\n", file.c_str(), why.c_str());
        return std::nullopt;
    };
    std::string text, why;
    switch (read_small(file, text, why)) {
    case Found::nothing: return std::nullopt;
    case Found::other: return ignored("not a file");
    case Found::unreadable: return ignored("cannot read it: " + why);
    case Found::file: break;
    }
    // read_small stops at MOST_READ+1 bytes, so a larger size means the file is longer than any
    // name written here.
    if (text.size() > MOST_READ) return ignored("too long");
    std::string_view name = text;
    // One line end is dropped, "\n" or "\r\n": "name\r\n" becomes "name".
    if (name.ends_with('\n')) name.remove_suffix(1);
    if (name.ends_with('\r')) name.remove_suffix(1);
    const int index = palette_index(name);
    // palette_index gives a negative value for an unknown name.
    if (index < 0) return ignored("no palette of that name (there are " + palette_names() + ")");
    return static_cast<std::size_t>(index);
}

bool remember_palette(const std::string& file, std::size_t palette, std::string& error)
{
    const auto failed = [&](const std::string& why) {
        error = "cannot write " + (file.empty() ? std::string("the palette") : file) + ": " + why;
        return false;
    };
    if (file.empty()) return failed("no configuration folder (HOME is not set)");
    // The index must be in range before palettes[palette] is read below.
    if (palette >= palettes.size()) return failed("no such palette");
    std::string why;
    // Only the folder part is made; a cut at 0, as in "/palette", would name the root, which is
    // skipped.
    const std::size_t cut = file.find_last_of("/\\");
    if (cut != std::string::npos && cut > 0 && !make_folders(file.substr(0, cut), why)) return failed(why);
    // The whole text is the name and one line end, the form remembered_palette accepts.
    const std::string text = std::string(palettes[palette].name) + "\n";
    // Beside it, so the rename stays on one file system; a name no other writer is using.
    static unsigned long serial = 0;
    // The process id and an ever-growing serial keep names apart between processes and calls:
    // process 42 with serial 0 writes "palette.42-0.tmp". A name already taken is skipped, up to
    // 101 tries; any other failure stops at once.
    std::string temp;
    for (int attempt = 0;; ++attempt) {
        temp = file + "." + std::to_string(process_id()) + "-" + std::to_string(serial++) + ".tmp";
        bool taken = false;
        if (write_new(temp, text, taken, why)) break;
        if (!taken || attempt == 100) return failed(why);
    }
    // The rename replaces the old file whole; when it fails, the temporary file is removed so none
    // stays behind.
    if (!replace(temp, file, why)) {
        remove_file(temp);
        return failed(why);
    }
    return true;
}

std::size_t starting_palette(std::optional<std::size_t> asked, const std::string& file, std::FILE* err)
{
    // An out-of-range command-line choice is passed over as if none was given.
    if (asked && *asked < palettes.size()) return *asked;
    return remembered_palette(file, err).value_or(0);
}

}  // namespace tp::present
