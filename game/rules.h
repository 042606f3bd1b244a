// The game's rules over its state: the secret code, row scoring, the count
// of possible codes and its difficulty level.
#pragma once

#include <cstdint>

#include "game/state.h"

namespace tp {

// Secret code selection.
void selectcode();
std::int16_t random(std::int16_t num);

// Row scoring: ROW_SOLVED when every position is black, else ROW_OPEN.
constexpr std::int16_t ROW_SOLVED = -1;
constexpr std::int16_t ROW_OPEN = 0;
std::int16_t checkrow();

// Combination count and difficulty level.
std::uint32_t getcombinations();
int getlevel(std::uint32_t numcombs);

}  // namespace tp
