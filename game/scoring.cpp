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

Score score_guess(const std::int16_t guess[7], const std::int16_t secret[7], std::int16_t positions)
{
    std::int16_t temppeg[7];
    std::int16_t tempcode[7];
    Score score{0, 0};

    for (std::int16_t n = 1; n <= positions; ++n) {
        temppeg[n] = guess[n];
        tempcode[n] = secret[n];
        if (temppeg[n] == tempcode[n]) {
            ++score.blacks;
            temppeg[n] = SCORED_GUESS;
            tempcode[n] = MATCHED_CODE;
        }
    }

    for (std::int16_t n = 1; n <= positions; ++n) {
        for (std::int16_t i = 1; i <= positions; ++i) {
            if (tempcode[i] == temppeg[n]) {
                ++score.whites;
                tempcode[i] = MATCHED_CODE;
                break;
            }
        }
    }
    return score;
}

std::int16_t checkrow()
{
    std::int16_t guess[7];
    for (std::int16_t n = 1; n <= npegs; ++n) guess[n] = static_cast<std::int16_t>(getpixel(x[n], y[rownum]));
    const Score score = score_guess(guess, code, npegs);

    std::int16_t k = 0;
    for (; k < score.blacks; ++k) fill_diamond(k, BLACK);
    for (; k < score.blacks + score.whites; ++k) fill_diamond(k, WHITE);

    return score.blacks == npegs ? ROW_SOLVED : ROW_OPEN;
}

}  // namespace tp
