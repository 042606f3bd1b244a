// PLACEHOLDER until the instructions land.
#include "screens/screens.h"

namespace tp {

void instructions() {}

}  // namespace tp
