// The desktop game: the program on a window and the real keyboard.
#include <cstdio>
#include <string>

#include "game/run.h"
#include "platform/backend.h"
#include "platform/guarded.h"
#include "platform/sdl/options.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv)
{
    // A failure of the machine itself (no memory left) ends the game as a failed start does.
    return tp::guarded_main("tintpuzzler", 1, [&] {
        tp::sdl::Options options;
        const tp::sdl::CommandLine command_line = tp::sdl::parse_command_line(argc, argv, options, stdout, stderr);
        if (!command_line.run) return command_line.status;
        // Before the window opens: a recording that cannot be written is a usage error.
        tp::present::Recording recording;
        if (!options.record.empty()) {
            std::string error;
            if (!recording.open(options.record, error)) {
                std::fprintf(stderr, "tintpuzzler: %s\n", error.c_str());
                return 2;
            }
        }
        tp::sdl::SdlBackend window;
        if (!options.record.empty()) window.record(&recording);
        int status = 0;
        {
            const tp::BackendInstalled installed(window);
            status = tp::run_game();
        }
        recording.finish();
        return status;
    });
}
