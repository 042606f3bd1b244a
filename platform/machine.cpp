/*
 * Keeps the one Display the layers share, hands it out read-only or writable, and resets console,
 * graphics and runtime together.
 */
#include "platform/machine.h"

#include "platform/console.h"
#include "platform/display_mut.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace tp {

namespace {
Display the_display;
}

const Display& display() { return the_display; }
Display& display_mut() { return the_display; }

void reset_machine()
{
    reset_console();
    reset_graphics();
    reset_runtime();
}

}  // namespace tp
