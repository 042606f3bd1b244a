/*
 * Renders a command's option table as a usage line, an aligned help text and a version line, and
 * reads argv against that table. read goes through the words from left to right and hands each
 * operand and option value to the caller's Take callback as it meets them, so the program's
 * settings fill in as it goes. A help or version option ends the reading at once. So does any
 * fault, and the Reading keeps the word that caused it for the message. put writes a finished text
 * and reports whether all of it arrived.
 */
#include "platform/cli/options.h"

#include <algorithm>

#ifndef TINT_VERSION
#error "TINT_VERSION is set by the build"
#endif

namespace tp::cli {

namespace {

// "--name" or "--name VALUE", as the usage line and the help text show it.
std::string shown(const Option& o)
{
    std::string s = o.name;
    // A value option shows with its value name, for example "--record FILE"; a switch shows as its
    // bare name.
    if (o.kind == Kind::value) s = s + " " + o.value_name;
    return s;
}

const Option* find(const Command& command, std::string_view name)
{
    for (const Option& o : command.options)
        if (name == o.name) return &o;
    return nullptr;
}

Reading ended(Outcome outcome, const Option* option, std::string_view name, std::string_view word)
{
    // Only refusals carry a reason, and their return sites build it themselves, so it stays empty
    // here.
    return {outcome, option, std::string(name), std::string(word), {}};
}

}  // namespace

std::string usage_line(const Command& command)
{
    std::string s = std::string("usage: ") + command.program;
    for (const Option& o : command.options)
        if (o.in_synopsis) s += " [" + shown(o) + "]";
    if (command.operands != nullptr) s = s + " " + command.operands;
    return s + "\n";
}

std::string help_text(const Command& command)
{
    // With a widest listed entry of "--record FILE" (13 characters), width is 13 and every help
    // column starts after 2 + 13 + 3 = 18 spaces.
    std::size_t width = 0;
    for (const Option& o : command.options)
        if (o.help != nullptr) width = std::max(width, shown(o).size());
    // Two spaces in, the option, three spaces at least, its help.
    const std::string indent(2 + width + 3, ' ');
    std::string text = usage_line(command) + "\n" + command.about + "\n";
    for (const Option& o : command.options) {
        if (o.help == nullptr) continue;
        std::string left = shown(o);
        // No entry is wider than width, so padding to width + 3 always leaves at least three
        // spaces before the help.
        left.resize(width + 3, ' ');
        text += "  " + left;
        // Each '\n' in the help starts a new line indented to the help column, so continuation
        // lines sit under the first.
        for (const char c : std::string_view(o.help)) text += c == '\n' ? "\n" + indent : std::string(1, c);
        text += "\n";
    }
    if (command.closing != nullptr) text = text + "\n" + command.closing;
    return text;
}

std::string version_line(const Command& command) { return std::string(command.program) + " " TINT_VERSION "\n"; }

Reading read(const Command& command, int argc, const char* const* argv, const Take& take)
{
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Only the first "--" ends the options; any later "--" is passed on as an operand.
        if (!options_done && word == "--") {
            options_done = true;
            continue;
        }
        // "-" alone is an operand: standard input, where a program takes it.
        if (options_done || word.size() < 2 || word[0] != '-') {
            if (std::string reason = take(nullptr, word); !reason.empty())
                return {Outcome::refused, nullptr, std::string(word), std::string(word), reason};
            continue;
        }
        // The word splits at its first '=': "--record=a=b" gives the name "--record" and the value
        // "a=b". With no '=', name is the whole word.
        const std::size_t eq = word.find('=');
        const std::string_view name = word.substr(0, eq);
        const Option* o = find(command, name);
        if (o == nullptr) return ended(Outcome::unknown_option, nullptr, name, word);
        if (o->kind != Kind::value) {
            if (eq != std::string_view::npos) return ended(Outcome::takes_no_value, o, name, word);
            // The first answer wins: whatever follows is not looked at.
            return ended(o->kind == Kind::help ? Outcome::help : Outcome::version, o, name, word);
        }
        std::string_view value;
        if (eq != std::string_view::npos)
            value = word.substr(eq + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        else
            return ended(Outcome::needs_value, o, name, word);
        if (std::string reason = take(o, value); !reason.empty())
            return {Outcome::refused, o, std::string(name), std::string(word), reason};
    }
    // A default Reading means Outcome::run with no option, word or reason.
    return {};
}

bool put(std::FILE* to, std::string_view text)
{
    // The flush makes a closed pipe or full disk show up now rather than at exit; ferror catches a
    // failure in either step.
    return std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0 && !std::ferror(to);
}

}  // namespace tp::cli
