/*
 * Runs a program in a Win32Backend window and, for a desktop build, ties standard output and
 * standard error to the console it was started from. The backend lives on run_in_window's stack,
 * so the window lasts exactly as long as run_recorded.
 */
#include "platform/win32/window.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/win32_backend.h"

namespace tp::win32 {

namespace {

bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

}  // namespace

void attach_parent_console()
{
    const bool out = valid(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool err = valid(GetStdHandle(STD_ERROR_HANDLE));
    // Both streams already have a handle (a console, or a redirection), so nothing is attached.
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Only a stream that lacked a handle is reopened, so a redirected one keeps its target.
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

int run_in_window(Program program, const window_cli::Options& options)
{
    Win32Backend window;
    return present::run_recorded(program, window, options.record, options.palette);
}

}  // namespace tp::win32
