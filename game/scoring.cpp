// Row scoring: the guess is read back from the holes on the page, compared
// with the code, and shown as filled diamonds, blacks first.
#include <cstdint>

#include "game/rules.h"
#include "platform/graphics.h"

namespace tp {

namespace {

// Different markers, so a scored guess position never meets a matched code position.
constexpr std::int16_t SCORED_GUESS = -1;
constexpr std::int16_t MATCHED_CODE = -2;

// Diamond k of the current row: column k / 2, the lower one when k is even.
void fill_diamond(std::int16_t k, int color)
{
    const std::int16_t x_cent = x[npegs] + peg_space + ((k / 2) * peg_space) / 3;
    const std::int16_t y_cent = k % 2 == 0 ? y[rownum] + peg_space / 6 : y[rownum] - peg_space / 6;
    setfillstyle(SOLID_FILL, color);
    floodfill(x_cent, y_cent, boardcolor);
}

}  // namespace

std::int16_t checkrow()
{
    std::int16_t temppeg[7];
    std::int16_t tempcode[7];
    std::int16_t numblacks = 0;
    std::int16_t numwhites = 0;

    for (std::int16_t n = 1; n <= npegs; ++n) {
        temppeg[n] = getpixel(x[n], y[rownum]);
        tempcode[n] = code[n];
        if (temppeg[n] == tempcode[n]) {
            ++numblacks;
            temppeg[n] = SCORED_GUESS;
            tempcode[n] = MATCHED_CODE;
        }
    }

    for (std::int16_t n = 1; n <= npegs; ++n) {
        for (std::int16_t i = 1; i <= npegs; ++i) {
            if (tempcode[i] == temppeg[n]) {
                ++numwhites;
                tempcode[i] = MATCHED_CODE;
                break;
            }
        }
    }

    std::int16_t k = 0;
    for (; k < numblacks; ++k) fill_diamond(k, BLACK);
    for (; k < numblacks + numwhites; ++k) fill_diamond(k, WHITE);

    return numblacks == npegs ? ROW_SOLVED : ROW_OPEN;
}

}  // namespace tp
