#include "platform/present/palette_file.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/palette.h"

namespace tp::present {

namespace fs = std::filesystem;

namespace {

// Far more than any palette's name: a larger file is not one this program wrote.
constexpr std::size_t MOST_READ = 256;

fs::path from_environment(const char* name)
{
#ifdef _WIN32
    // The wide form, so a folder named outside the system's code page is found.
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* v = _wgetenv(wide.c_str());
    return v != nullptr && *v != L'\0' ? fs::path(v) : fs::path();
#else
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? fs::path(v) : fs::path();
#endif
}

std::string shown(const fs::path& p) { return p.string(); }

}  // namespace

fs::path palette_file()
{
    const fs::path file = fs::path("tintpuzzler") / "palette";
#ifdef _WIN32
    const fs::path appdata = from_environment("APPDATA");
    return appdata.empty() ? fs::path() : appdata / file;
#else
    // The base directory specification asks for an absolute path and says to ignore any other.
    if (const fs::path config = from_environment("XDG_CONFIG_HOME"); config.is_absolute()) return config / file;
    const fs::path home = from_environment("HOME");
    return home.empty() ? fs::path() : home / ".config" / file;
#endif
}

std::optional<std::size_t> remembered_palette(const fs::path& file, std::FILE* err)
{
    if (file.empty()) return std::nullopt;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    const auto ignored = [&](const std::string& why) {
        std::fprintf(err, "tintpuzzler: ignoring %s: %s\n", shown(file).c_str(), why.c_str());
        return std::nullopt;
    };
    if (ec) return ignored(ec.message());
    if (status.type() != fs::file_type::regular) return ignored("not a file");
    std::ifstream in(file, std::ios::binary);
    std::string text(MOST_READ + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || !in.eof()) return ignored(in.bad() || !in.is_open() ? "cannot read it" : "too long");
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string_view name = text;
    if (name.ends_with('\n')) name.remove_suffix(1);
    if (name.ends_with('\r')) name.remove_suffix(1);
    const int index = palette_index(name);
    if (index < 0) return ignored("no palette of that name (there are " + palette_names() + ")");
    return static_cast<std::size_t>(index);
}

bool remember_palette(const fs::path& file, std::size_t palette, std::string& error)
{
    const auto failed = [&](const std::string& why) {
        error = "cannot write " + shown(file) + ": " + why;
        return false;
    };
    if (file.empty()) return failed("no configuration folder (HOME is not set)");
    if (palette >= palettes.size()) return failed("no such palette");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return failed(ec.message());
    // A name no other writer picks, in the same folder, so the rename cannot cross file systems.
    std::random_device random;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path temp = file;
    temp += "." + std::to_string(random()) + "-" + std::to_string(stamp) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << palettes[palette].name << '\n';
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return failed("cannot write a temporary file beside it");
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return failed(ec.message());
    }
    return true;
}

std::size_t starting_palette(std::optional<std::size_t> asked, const fs::path& file, std::FILE* err)
{
    if (asked && *asked < palettes.size()) return *asked;
    return remembered_palette(file, err).value_or(0);
}

}  // namespace tp::present
