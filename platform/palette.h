// The colours the display shows for its sixteen colour numbers. Only what a
// person sees changes with the palette: the game draws, reads and records
// colour numbers, which are the same under every palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tp {

using Palette = std::array<std::uint32_t, 16>;  // 0xRRGGBB for colour numbers 0..15

struct NamedPalette {
    std::string_view name;
    Palette colours;
};

// In the order a player cycles through them; the first is the game's own.
inline constexpr std::array<NamedPalette, 2> palettes = {{
    {"classic",
     {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55,
      0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}},
    // The pegs chosen by tools/palette_search.cpp (make palette-search): of
    // those whose every pair stays apart to normal vision and to each
    // dichromacy, the ones that look most like the game's own. Red and cyan
    // stay; yellow turns towards lime and green greys, as parting from white
    // and from cyan under tritanopia demands.
    // Closest pegs, CIEDE2000, with the game's own colours beside:
    //   normal        blue / magenta   25.9   (blue / magenta 22.5)
    //   deuteranopia  magenta / cyan   20.2   (green / red 19.0)
    //   protanopia    blue / magenta   20.2   (blue / magenta 9.2)
    //   tritanopia    green / cyan     20.2   (green / cyan 6.5)
    // The other entries are the game's own.
    {"distinct",
     {0x000000, 0x0E0090, 0x839758, 0x00AAAA, 0xAA0000, 0xAB2EDD, 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55,
      0x55FFFF, 0xFF5555, 0xFF55FF, 0xAFF900, 0xFFFFFF}},
}};

inline constexpr std::size_t palette_count = palettes.size();

// The game's own colours: the default everywhere.
inline constexpr const Palette& game_palette = palettes[0].colours;

// The palette of that name, or nullptr.
const NamedPalette* find_palette(std::string_view name);

// Its place in `palettes`, or -1 for a name that is none of them.
int palette_index(std::string_view name);

// "classic, distinct": for messages that list the choices.
std::string palette_names();

}  // namespace tp
