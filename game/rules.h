// The game's rules over its state: the secret code, row scoring, the count
// of possible codes and its difficulty level.
#pragma once

#include <cstdint>

#include "game/state.h"

namespace tp {

// Secret code selection.
void selectcode();
std::int16_t random(std::int16_t num);

// A guess against a code: blacks are right colours in the right position,
// whites right colours elsewhere, each code position counted once.
struct Score {
    std::int16_t blacks;
    std::int16_t whites;
};
// Both arrays as the code is kept, positions 1..positions.
Score score_guess(const std::int16_t guess[7], const std::int16_t secret[7], std::int16_t positions);

// Row scoring: ROW_SOLVED when every position is black, else ROW_OPEN.
constexpr std::int16_t ROW_SOLVED = -1;
constexpr std::int16_t ROW_OPEN = 0;
std::int16_t checkrow();

// Combination count and difficulty level.
std::uint32_t getcombinations();
int getlevel(std::uint32_t numcombs);

}  // namespace tp
