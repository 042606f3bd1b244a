/*
 * Sets out the limits a palette is checked against. peg_colours reads the eight peg colour numbers
 * from colour_table, and colour_name gives each of the sixteen colour numbers a name. closest_pegs
 * finds which two pegs look closest under one vision. contrast_short_by measures how far a text
 * pair falls below kept_contrast of its contrast in game_palette, and text_as_legible holds every
 * pair in text_pairs to that.
 */
#include "tools/palette_rules.h"

#include <algorithm>
#include <iterator>

#include "game/state.h"

namespace tp::colour {

std::array<int, 8> peg_colours()
{
    std::array<int, 8> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = colour_table[i].color;
    return numbers;
}

const char* colour_name(int colour_number)
{
    static constexpr const char* names[16] = {
        "black",     "blue",       "green",      "cyan",       "red",          "magenta", "brown", "light grey",
        "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
    };
    // Only the low four bits choose the name, so any number maps into the table: 17, for example,
    // names "blue".
    return names[colour_number & 15];
}

ClosestPair closest_pegs(const Palette& palette, Vision v)
{
    const std::array<int, 8> pegs = peg_colours();
    std::array<Lab, 8> seen{};
    for (std::size_t i = 0; i < pegs.size(); ++i) seen[i] = lab_seen(palette[static_cast<std::size_t>(pegs[i])], v);
    // 1e9 lies far above any CIEDE2000 figure, so the first pair tried always replaces it. The
    // strict < keeps the earlier pair on a tie.
    ClosestPair closest{1e9, -1, -1};
    for (std::size_t i = 0; i < pegs.size(); ++i)
        for (std::size_t j = i + 1; j < pegs.size(); ++j) {
            const double d = ciede2000(seen[i], seen[j]);
            if (d < closest.difference) closest = {d, pegs[i], pegs[j]};
        }
    return closest;
}

double contrast_short_by(const Palette& palette, TextPair pair)
{
    const auto text = static_cast<std::size_t>(pair.text), background = static_cast<std::size_t>(pair.background);
    // For example, a pair with contrast 10 in the game's palette must keep 0.8 × 10 = 8. A
    // contrast of 7 here gives 1, and 9 gives 0.
    return std::max(0.0, kept_contrast * contrast_ratio(game_palette[text], game_palette[background]) -
                             contrast_ratio(palette[text], palette[background]));
}

bool text_as_legible(const Palette& palette)
{
    // The exact comparison with 0 holds because std::max returns 0.0 itself whenever the pair
    // keeps enough contrast.
    return std::all_of(std::begin(text_pairs), std::end(text_pairs),
                       [&](TextPair t) { return contrast_short_by(palette, t) == 0; });
}

}  // namespace tp::colour
