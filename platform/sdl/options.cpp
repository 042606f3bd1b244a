/*
 * Parses the game's command line against a table of options and writes each given value into the
 * matching string member of Options. Each argument is looked up by its name before any '=';
 * switches must not carry a value, and valued options take it after '=' or from the next argument.
 * --help and --version write their text to `out` and stop parsing with write_all's status. A usage
 * fault prints the message and the full usage text to `err` and stops with status 2.
 */
#include "platform/sdl/options.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#ifndef TINT_VERSION
#error "TINT_VERSION is set by the build"
#endif

namespace tp::sdl {

namespace {

enum class Action { help, version, store };

// One entry per option. An option that takes a value names it (value_name)
// and says where it goes (field); --name VALUE and --name=VALUE both work.
struct OptionSpec {
    const char* name;
    const char* value_name;  // nullptr: a switch
    const char* help;
    Action action;
    // Pointer to the Options member that receives the value; nullptr for the two switches, which
    // are never stored.
    std::string Options::*field;
};

const OptionSpec option_table[] = {
    {"--help", nullptr, "show this text and exit", Action::help, nullptr},
    {"--version", nullptr, "show the version and exit", Action::version, nullptr},
    {"--record", "FILE", "write the keys of the game to FILE, for tintpuzzler-replay", Action::store,
     &Options::record},
};

// Exit status for any usage fault, and also for help or version text that could not be written.
constexpr int USAGE_ERROR = 2;

const OptionSpec* find_option(std::string_view name)
{
    for (const OptionSpec& o : option_table)
        if (name == o.name) return &o;
    return nullptr;
}

std::string synopsis()
{
    std::string s = "usage: tintpuzzler";
    for (const OptionSpec& o : option_table) {
        s += " [";
        s += o.name;
        if (o.value_name != nullptr) s = s + " " + o.value_name;
        s += "]";
    }
    return s + "\n";
}

// Standard output may be a closed pipe or a full disk: a help text that
// did not arrive is a failure.
int write_all(std::FILE* out, const std::string& text, std::FILE* err)
{
    // fflush pushes buffered text out so a closed pipe or full disk shows up here; ferror also
    // catches a failure that fputs itself did not report.
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "tintpuzzler: cannot write to standard output: %s\n", std::strerror(errno));
        return USAGE_ERROR;
    }
    return 0;
}

CommandLine usage_error(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "tintpuzzler: %s\n%s", message.c_str(), usage_text().c_str());
    return {false, USAGE_ERROR};
}

}  // namespace

std::string usage_text()
{
    std::string text = synopsis();
    text += "\n"
            "Tintpuzzler, a colour-code deduction game, in a window. The game itself takes\n"
            "no options: everything is chosen on its own screens. The manual is the file\n"
            "TINTPUZL.DOC (installed in share/doc/tintpuzzler) and tintpuzzler(6).\n"
            "\n";
    std::size_t width = 0;
    for (const OptionSpec& o : option_table) {
        std::size_t w = std::strlen(o.name);
        if (o.value_name != nullptr) w += 1 + std::strlen(o.value_name);
        if (w > width) width = w;
    }
    for (const OptionSpec& o : option_table) {
        std::string left = o.name;
        if (o.value_name != nullptr) left = left + " " + o.value_name;
        // Pads every left column to the widest entry plus three: "--record FILE" is 13 wide, so
        // "--help" (6) and it are both padded to 16, and the help texts line up.
        left.resize(width + 3, ' ');
        text += "  " + left + o.help + "\n";
    }
    return text;
}

CommandLine parse_command_line(int argc, const char* const* argv, Options& options, std::FILE* out, std::FILE* err)
{
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After "--" nothing is an option, and since the game takes no operands every later
        // argument is refused.
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        // A bare "-" or any word without a leading dash is refused as well.
        if (options_done || arg.size() < 2 || arg[0] != '-')
            return usage_error(err, "unexpected argument '" + std::string(arg) + "'");
        // Splits at the first '=', so "--record=a=b" stores "a=b".
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const OptionSpec* o = find_option(name);
        if (o == nullptr) return usage_error(err, "unknown option '" + std::string(name) + "'");
        if (o->value_name == nullptr) {
            if (eq != std::string_view::npos)
                return usage_error(err, "option '" + std::string(name) + "' takes no value");
        } else {
            std::string_view value;
            if (eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < argc) {
                // The next argument is taken whatever it looks like: "--record --help" stores
                // "--help" as the file name.
                value = argv[++i];
            } else {
                return usage_error(err, "option '" + std::string(name) + "' needs a value " + o->value_name);
            }
            // Catches both "--record=" and an empty next argument.
            if (value.empty())
                return usage_error(err, "option '" + std::string(name) + "' needs a value " + o->value_name);
            options.*(o->field) = std::string(value);
            continue;
        }
        // --help and --version answer at once, whatever follows them.
        if (o->action == Action::help) return {false, write_all(out, usage_text(), err)};
        if (o->action == Action::version) return {false, write_all(out, "tintpuzzler " TINT_VERSION "\n", err)};
    }
    // Reached only when every argument was taken and no switch answered.
    return {};
}

}  // namespace tp::sdl
