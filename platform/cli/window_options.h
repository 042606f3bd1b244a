// The window program's command line, the same on Linux and on Windows. The
// game itself takes no options; these are for the player at a terminal and
// for the package.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace tp::window_cli {

// What the options ask of the program that runs the game.
struct Options {
    std::string record;  // --record FILE: where the keys of the game are written; empty: nowhere
    std::optional<std::size_t> palette;  // --palette NAME: its place in tp::palettes; none: the remembered one
};

// The outcome of reading the command line: run the game, or end at once
// with status.
struct CommandLine {
    bool run = true;
    int status = 0;
};

// Reads argv[1..argc-1] into options. --help and --version write to out,
// usage errors to err; either way the program should end with the status.
CommandLine parse_command_line(int argc, const char* const* argv, Options& options, std::FILE* out, std::FILE* err);

// The text --help prints.
std::string usage_text();

}  // namespace tp::window_cli
