// The secret code: drawn from the colours in play, reseeded from the clock
// every game, so two games in the same second get the same code.
#include <cstdint>

#include "game/rules.h"
#include "platform/runtime.h"

namespace tp {

using namespace crt;

namespace {

void randomize() { srand(static_cast<std::uint16_t>(time(nullptr))); }

}  // namespace

std::int16_t random(std::int16_t num)
{
    // 15 bits times num does not fit in 16 bits.
    const std::int32_t product = static_cast<std::int32_t>(rand()) * num;
    return static_cast<std::int16_t>(product / 32768);
}

void selectcode()
{
    Boolean used[8];
    for (auto& u : used) u = FALSE;
    randomize();
    for (std::int16_t n = 1; n <= npegs; ++n) {
        std::int16_t s = random(ncolors);
        while (used[s] && !duplicate_colors) s = random(ncolors);
        used[s] = TRUE;
        code[n] = colour_table[s].color;
    }
}

}  // namespace tp
