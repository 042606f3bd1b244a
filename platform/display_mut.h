// The display as the machine's own layers write it. Private to the machine:
// back ends and tests read tp::display() and draw through the public calls.
#pragma once

#include "platform/machine.h"

namespace tp {

Display& display_mut();

}  // namespace tp
