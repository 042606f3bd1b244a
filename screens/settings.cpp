// PLACEHOLDER until the settings screen lands.
#include "screens/screens.h"

namespace tp {

void changesettings() {}
int changeval(int currentval, int, int, int, int, Boolean) { return currentval; }
void hots(const int*, const int*, Boolean) {}

}  // namespace tp
