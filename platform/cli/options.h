// A program's command line read against its table of options: an option
// with a value as --name VALUE or --name=VALUE, switches that answer at once
// (--help, --version), operands, and "--" before operands that start with a
// dash. Each program keeps its own table, texts and messages.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tp::cli {

enum class Kind {
    value,    // takes a value, handed to the program's Take
    help,     // answers at once with the help text
    version,  // answers at once with the version line
};

struct Option {
    const char* name;  // as typed, dashes and all
    Kind kind;
    const char* value_name;  // Kind::value: what the help text calls the value
    const char* help;        // its lines in the help text, '\n' between them; nullptr: not listed
    bool in_synopsis = true;
};

struct Command {
    const char* program;
    std::span<const Option> options;
    const char* operands;  // after the options in the usage line, or nullptr
    const char* about;     // the help text's paragraph between the usage line and the options
    const char* closing;   // the help text's paragraph after the options, or nullptr
};

// "usage: PROGRAM [--name VALUE]... OPERANDS\n"
std::string usage_line(const Command& command);
// The usage line, the paragraph about the program, one line per option (a
// second line of its help under the first), and the closing paragraph.
std::string help_text(const Command& command);
// "PROGRAM VERSION\n", the version being the build's.
std::string version_line(const Command& command);

enum class Outcome {
    run,             // every word was taken: go on
    help,            // a Kind::help option came before any fault
    version,         // a Kind::version one did
    unknown_option,  // a word with a leading dash names no option
    takes_no_value,  // a switch written with =VALUE
    needs_value,     // an option with a value came last
    refused,         // the program refused a value or an operand
};

struct Reading {
    Outcome outcome = Outcome::run;
    const Option* option = nullptr;  // the option concerned, when there is one
    std::string name;                // the word that ended the reading, up to any '='
    std::string word;                // the whole of it
    std::string reason;              // Outcome::refused: the program's own
};

// Takes an option's value, or an operand when option is nullptr: empty
// when taken, else why not.
using Take = std::function<std::string(const Option* option, std::string_view text)>;

// Reads argv[1..argc-1] in order, handing values and operands to take as
// they come; stops at the first answer or fault.
Reading read(const Command& command, int argc, const char* const* argv, const Take& take);

// Writes the whole text and flushes it; false, with errno saying why, when
// it did not all arrive.
bool put(std::FILE* to, std::string_view text);

}  // namespace tp::cli
