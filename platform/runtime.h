// The runtime's own state: the exit handlers and the pseudo-random generator.
#pragma once

namespace tp {

// No exit handlers, generator seeded with 1.
void reset_runtime();

}  // namespace tp
