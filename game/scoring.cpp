// PLACEHOLDER until row scoring lands.
#include "game/game.h"

namespace tp {

std::int16_t checkrow() { return 0; }

}  // namespace tp
