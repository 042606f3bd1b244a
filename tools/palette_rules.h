// What a palette is held to: how close its closest pair of peg colours looks
// under each vision, and whether the text the screens show stays as legible
// as in the game's own colours. Shared by the palette search and its tests.
#pragma once

#include <array>

#include "platform/colors.h"
#include "platform/palette.h"
#include "tools/colour_science.h"

namespace tp::colour {

// The colour numbers of the eight pegs, in the order of the game's colour table.
std::array<int, 8> peg_colours();

const char* colour_name(int colour_number);

struct ClosestPair {
    double difference;  // CIEDE2000
    int first, second;  // colour numbers
};
ClosestPair closest_pegs(const Palette& palette, Vision v);

// Text colour on background, as the screens draw them: the menus and
// settings in text mode, the legend and title page in graphics.
struct TextPair {
    int text, background;
};
inline constexpr TextPair text_pairs[] = {
    {BLUE, CYAN},  {YELLOW, CYAN}, {WHITE, CYAN},      {BLUE, GREEN},
    {WHITE, GREEN}, {YELLOW, BLACK}, {YELLOW, LIGHTGRAY},
};

// Yellow must darken for yellow and white to part under tritanopia, and it
// is also the legend's text on light grey: some contrast has to give.
inline constexpr double kept_contrast = 0.8;

// How far the pair's contrast falls short of kept_contrast of its contrast in
// the game's own palette; 0 when it keeps that much.
double contrast_short_by(const Palette& palette, TextPair pair);

// Every text pair keeps at least kept_contrast of its contrast in the game's own palette.
bool text_as_legible(const Palette& palette);

}  // namespace tp::colour
