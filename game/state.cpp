/*
 * Defines the shared game state and the colour table. reset_state gives a new run 4 pegs, 6
 * colours and repeated colours allowed.
 */
#include "game/state.h"
#include "platform/colors.h"

namespace tp {

std::int16_t npegs;
std::int16_t ncolors;
Boolean duplicate_colors;
std::int16_t code[7];
std::int16_t x[7];
std::int16_t y[13];
std::int16_t x_center;
std::int16_t peg_space;
std::int16_t row_space;
std::int16_t boardcolor;
std::int16_t backcolor;
std::int16_t rownum;
std::int16_t outcode;

// The slot order matters: selectcode draws only from the first ncolors slots, and game_keys lists
// colour keys in this order.
const ColourSlot colour_table[8] = {
    {'K', BLACK}, {'B', BLUE}, {'G', GREEN}, {'Y', YELLOW}, {'R', RED}, {'W', WHITE}, {'M', MAGENTA}, {'C', CYAN},
};

void reset_state()
{
    npegs = 4;
    ncolors = 6;
    duplicate_colors = TRUE;
    for (auto& c : code) c = -2;
    for (auto& v : x) v = 0;
    for (auto& v : y) v = 0;
    x_center = 0;
    peg_space = 0;
    row_space = 0;
    boardcolor = BROWN;
    backcolor = LIGHTGRAY;
    rownum = 1;
    outcode = 0;
}

}  // namespace tp
