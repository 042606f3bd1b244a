// The palette a window player chose, kept between games in the user's
// configuration folder: one line, the palette's name. Only a change made in
// the window is written, and always whole (a fresh file renamed over the old).
// Paths are UTF-8. Written on the system's own calls: the Windows program
// stays small without the C++ file-system and stream libraries.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace tp::present {

// $XDG_CONFIG_HOME/tintpuzzler/palette, else ~/.config/tintpuzzler/palette
// (on Windows %APPDATA%\tintpuzzler\palette); empty when neither is set.
std::string palette_file();

// The palette remembered in `file`: its place in tp::palettes, or nothing
// when there is no file. A file that cannot be read or names no palette is
// ignored with one line on err.
std::optional<std::size_t> remembered_palette(const std::string& file, std::FILE* err);

// Writes the palette's name to `file`, creating its folders; false with the
// reason in `error` when it could not.
bool remember_palette(const std::string& file, std::size_t palette, std::string& error);

// The palette a window starts in: the one asked for on the command line,
// else the remembered one, else the game's own.
std::size_t starting_palette(std::optional<std::size_t> asked, const std::string& file, std::FILE* err);

}  // namespace tp::present
