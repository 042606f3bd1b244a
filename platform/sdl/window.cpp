#include "platform/sdl/window.h"

#include <cstdio>
#include <string>

#include "platform/present/recording.h"
#include "platform/sdl/sdl_backend.h"

namespace tp::sdl {

int run_in_window(Program program, const window_cli::Options& options)
{
    present::Recording recording;
    if (!options.record.empty()) {
        if (std::string error; !recording.open(options.record, error)) {
            std::fprintf(stderr, "tintpuzzler: %s\n", error.c_str());
            return 2;
        }
    }
    SdlBackend window;
    if (!options.record.empty()) window.record(&recording);
    int status = 0;
    {
        const BackendInstalled installed(window);
        status = program();
    }
    recording.finish();
    return status;
}

}  // namespace tp::sdl
