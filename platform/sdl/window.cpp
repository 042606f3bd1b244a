#include "platform/sdl/window.h"

#include "platform/sdl/sdl_backend.h"

namespace tp::sdl {

int run_in_window(Program program, const window_cli::Options& options)
{
    SdlBackend window;
    return present::run_recorded(program, window, options.record);
}

}  // namespace tp::sdl
