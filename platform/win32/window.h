// The Windows program's entry: a program run in a window with the real
// keyboard, and the console a command line answers on.
#pragma once

#include "platform/backend.h"
#include "platform/cli/window_options.h"

namespace tp::win32 {

// A program built for the desktop has no console of its own: when started
// from one (a Command Prompt, PowerShell), what it writes to standard output
// and standard error goes there, unless those were redirected already.
void attach_parent_console();

// Installs a fresh window back end, runs the program on it and returns its
// status; with options.record, writes the game's keys there and finishes
// the recording after the program. A recording that cannot be written is
// reported on standard error before the window opens: status 2.
int run_in_window(Program program, const window_cli::Options& options);

}  // namespace tp::win32
