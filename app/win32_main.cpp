// The Windows game: the program in a window and the real keyboard.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/run.h"
#include "platform/cli/window_options.h"
#include "platform/guarded.h"
#include "platform/present/utf16.h"
#include "platform/win32/window.h"

int wmain(int argc, wchar_t** argv)
{
    tp::win32::attach_parent_console();
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) words.push_back(tp::present::utf8_of(argv[i]));
    std::vector<const char*> args;
    for (const std::string& w : words) args.push_back(w.c_str());
    // A failure of the machine itself (no memory left) ends the game as a failed start does.
    return tp::guarded_main("tintpuzzler", 1, [&] {
        tp::window_cli::Options options;
        const tp::window_cli::CommandLine command_line =
            tp::window_cli::parse_command_line(argc, args.data(), options, stdout, stderr);
        if (!command_line.run) return command_line.status;
        return tp::win32::run_in_window(tp::run_game, options);
    });
}
