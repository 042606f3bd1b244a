// PLACEHOLDER until framed windows land.
#include "screens/screens.h"

namespace tp {

void window_border(int, const char*) {}

}  // namespace tp
