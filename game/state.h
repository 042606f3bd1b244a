// The program-wide game state and the colour table, shared by the game
// loop, the board and the text screens.
#pragma once

#include <cstdint>

namespace tp {

enum Boolean { FALSE = 0, TRUE = 1 };

// What the settings screen lets a player choose.
constexpr int MIN_PEGS = 3, MAX_PEGS = 6;
constexpr int MIN_COLORS = 4, MAX_COLORS = 8;

// Game state: 16-bit integers; arrays are indexed from 1, entry 0 unused.
extern std::int16_t npegs;        // 3..6 code positions
extern std::int16_t ncolors;      // 4..8 colours in play
extern Boolean duplicate_colors;  // the code may repeat a colour
extern std::int16_t code[7];      // display colours, positions 1..npegs
extern std::int16_t x[7];         // hole centres, positions 1..npegs
extern std::int16_t y[13];        // row centres, row 1 (bottom) to 12 (top)
extern std::int16_t x_center;
extern std::int16_t peg_space;
extern std::int16_t row_space;
extern std::int16_t boardcolor;
extern std::int16_t backcolor;
extern std::int16_t rownum;
extern std::int16_t outcode;

// The eight code colour slots: key letter and display colour.
struct ColourSlot {
    char key;
    std::int16_t color;
};
extern const ColourSlot colour_table[8];

// Every variable back to its initial value (a new run).
void reset_state();

}  // namespace tp
