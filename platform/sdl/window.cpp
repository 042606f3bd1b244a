#include "platform/sdl/window.h"

#include <csignal>

#include "platform/sdl/sdl_backend.h"

namespace tp::sdl {

int run_in_window(Program program, const window_cli::Options& options)
{
    // A recording whose reader went away, or which reached the file-size
    // limit, fails that write with a message; the game goes on. So does
    // the terminal's game message with nobody reading it.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    SdlBackend window;
    return present::run_recorded(program, window, options.record, options.palette);
}

}  // namespace tp::sdl
