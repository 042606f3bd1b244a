// PLACEHOLDER until code selection lands.
#include "game/game.h"

namespace tp {

void randomize() {}
std::int16_t random(std::int16_t) { return 0; }
void selectcode() {}

}  // namespace tp
