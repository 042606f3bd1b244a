// The Windows game: the program in a window and the real keyboard.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/run.h"
#include "platform/cli/window_options.h"
#include "platform/guarded.h"
#include "platform/win32/window.h"

namespace {

// The command line as the system passed it, in UTF-8 like the rest of the program.
std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(s.size() - 1);
    return s;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    tp::win32::attach_parent_console();
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) words.push_back(utf8(argv[i]));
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
