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

// Runs the program in a fresh window and returns its status; with
// options.record, records the game there (present::run_recorded).
int run_in_window(Program program, const window_cli::Options& options);

}  // namespace tp::win32
