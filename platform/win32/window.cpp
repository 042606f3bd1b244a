#include "platform/win32/window.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/present/recording.h"
#include "platform/win32/win32_backend.h"

namespace tp::win32 {

namespace {

bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

}  // namespace

void attach_parent_console()
{
    const bool out = valid(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool err = valid(GetStdHandle(STD_ERROR_HANDLE));
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

int run_in_window(Program program, const window_cli::Options& options)
{
    present::Recording recording;
    if (!options.record.empty()) {
        if (std::string error; !recording.open(options.record, error)) {
            std::fprintf(stderr, "tintpuzzler: %s\n", error.c_str());
            return 2;
        }
    }
    Win32Backend window;
    if (!options.record.empty()) window.record(&recording);
    int status = 0;
    {
        const BackendInstalled installed(window);
        status = program();
    }
    recording.finish();
    return status;
}

}  // namespace tp::win32
