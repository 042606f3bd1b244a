// PLACEHOLDER until the combination count lands.
#include "game/game.h"

namespace tp {

std::uint32_t getcombinations() { return 0; }
int getlevel(std::uint32_t) { return 0; }

}  // namespace tp
