// The desktop game: the program on a window and the real keyboard.
#include <cstdio>

#include "game/run.h"
#include "platform/guarded.h"
#include "platform/cli/window_options.h"
#include "platform/sdl/window.h"

int main(int argc, char** argv)
{
    // A failure of the machine itself (no memory left) ends the game as a failed start does.
    return tp::guarded_main("tintpuzzler", 1, [&] {
        tp::window_cli::Options options;
        const tp::window_cli::CommandLine command_line = tp::window_cli::parse_command_line(argc, argv, options, stdout, stderr);
        if (!command_line.run) return command_line.status;
        return tp::sdl::run_in_window(tp::run_game, options);
    });
}
