// The desktop game: the program on a window and the real keyboard.
#include <cstdio>

#include "game/run.h"
#include "platform/guarded.h"
#include "platform/sdl/options.h"
#include "platform/sdl/window.h"

int main(int argc, char** argv)
{
    // A failure of the machine itself (no memory left) ends the game as a failed start does.
    return tp::guarded_main("tintpuzzler", 1, [&] {
        tp::sdl::Options options;
        const tp::sdl::CommandLine command_line = tp::sdl::parse_command_line(argc, argv, options, stdout, stderr);
        if (!command_line.run) return command_line.status;
        return tp::sdl::run_in_window(tp::run_game, options);
    });
}
