// The whole game as one program, for a front end to hand to its back end.
#pragma once

namespace tp {

// Runs the whole program on the current back end; returns its exit status.
int run_game();

}  // namespace tp
