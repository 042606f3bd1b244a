// Game flow and rules: the program-wide game state, the colour table, the
// entry and its loop, the secret code, row scoring, the count of codes.
#pragma once

#include <cstdint>

namespace tp {

enum Boolean { FALSE = 0, TRUE = 1 };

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

// The program's entry: never returns, ends through exit().
void main();
void exitdisplay();
// Runs the whole program on the current back end; returns its exit status.
int run_game();

// Secret code selection.
void selectcode();
void randomize();
std::int16_t random(std::int16_t num);

// Row scoring: ROW_SOLVED when every position is black, else ROW_OPEN.
constexpr std::int16_t ROW_SOLVED = -1;
constexpr std::int16_t ROW_OPEN = 0;
std::int16_t checkrow();

// Combination count and difficulty level.
std::uint32_t getcombinations();
int getlevel(std::uint32_t numcombs);

}  // namespace tp
