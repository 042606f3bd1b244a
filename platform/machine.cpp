#include "platform/machine.h"

namespace tp {

namespace {
Display the_display;
}

const Display& display() { return the_display; }
Display& display_mut() { return the_display; }

}  // namespace tp
