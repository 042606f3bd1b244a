// The desktop window's entry: a program run on a window and the real
// keyboard.
#pragma once

#include "platform/backend.h"
#include "platform/cli/window_options.h"

namespace tp::sdl {

// Installs a fresh window back end, runs the program on it and returns its
// status; with options.record, writes the game's keys there and finishes
// the recording after the program. A recording that cannot be written is
// reported on standard error before the window opens: status 2.
int run_in_window(Program program, const window_cli::Options& options);

}  // namespace tp::sdl
