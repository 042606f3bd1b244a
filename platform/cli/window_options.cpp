/*
 * Supplies the window program's option table and help texts, and turns a cli::read result into a
 * choice between running the game and exiting with a status. The Take callback fills Options as
 * the words are read, and it refuses operands, empty values and unknown palette names. Afterwards,
 * help or version text goes to out, and any other outcome puts a complaint and the full help text
 * on err. Status 2 covers both usage errors and help or version text that could not be written.
 */
#include "platform/cli/window_options.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cli/options.h"
#include "platform/palette.h"

namespace tp::window_cli {

namespace {

// Table order is the order of the usage line and the help listing; every entry has help text, so
// all are listed.
const cli::Option option_table[] = {
    {"--help", cli::Kind::help, nullptr, "show this text and exit"},
    {"--version", cli::Kind::version, nullptr, "show the version and exit"},
    {"--record", cli::Kind::value, "FILE", "write the keys of the game to FILE, for tintpuzzler-replay"},
    {"--palette", cli::Kind::value, "NAME", "start in the palette NAME: classic (the game's own) or\n"
     "distinct (pegs colour-blind eyes tell apart); F12 changes it"},
};

// operands and closing are nullptr, so the usage line ends after the options and the help text
// ends after the option list.
const cli::Command command = {
    "tintpuzzler",
    option_table,
    nullptr,
    "Tintpuzzler, a colour-code deduction game, in a window. The game itself takes\n"
    "no options: everything is chosen on its own screens. The manual is the file\n"
#ifdef _WIN32
    "TINTPUZL.DOC, beside the program.\n",
#else
    "TINTPUZL.DOC (installed in share/doc/tintpuzzler) and tintpuzzler(6).\n",
#endif
    nullptr,
};

constexpr int USAGE_ERROR = 2;

// Shared with the callback, so "--record" given last and "--record=" with nothing after it produce
// the same message.
std::string needs_value(const std::string& name, const cli::Option& o)
{
    return "option '" + name + "' needs a value " + o.value_name;
}

// Why the command line was refused, in this program's words.
std::string complaint(const cli::Reading& r)
{
    switch (r.outcome) {
    case cli::Outcome::unknown_option: return "unknown option '" + r.name + "'";
    case cli::Outcome::takes_no_value: return "option '" + r.name + "' takes no value";
    // read always passes the option with needs_value, so r.option is set here.
    case cli::Outcome::needs_value: return needs_value(r.name, *r.option);
    // Reached for refused, whose reason came from the callback; the caller handles run, help and
    // version before calling this.
    default: return r.reason;
    }
}

// Standard output may be a closed pipe or a full disk: a help text that
// did not arrive is a failure.
int write_all(std::FILE* out, const std::string& text, std::FILE* err)
{
    // errno is read straight after put fails, before fprintf can change it.
    if (!cli::put(out, text)) {
        std::fprintf(err, "tintpuzzler: cannot write to standard output: %s\n", std::strerror(errno));
        return USAGE_ERROR;
    }
    return 0;
}

}  // namespace

std::string usage_text() { return cli::help_text(command); }

CommandLine parse_command_line(int argc, const char* const* argv, Options& options, std::FILE* out, std::FILE* err)
{
    const cli::Reading r = cli::read(command, argc, argv, [&](const cli::Option* o, std::string_view value) {
        // The game takes no operands, so any word that is not an option, and anything after "--",
        // ends the reading.
        if (o == nullptr) return "unexpected argument '" + std::string(value) + "'";
        if (value.empty()) return needs_value(o->name, *o);
        // The callback runs once per occurrence, so a later --record replaces an earlier one;
        // --palette works the same way.
        if (std::string_view(o->name) == "--record") options.record = std::string(value);
        if (std::string_view(o->name) == "--palette") {
            const int index = palette_index(value);
            // A negative index means no palette has that name, and the message lists the names
            // that exist.
            if (index < 0) return "no palette named '" + std::string(value) + "' (there are " + palette_names() + ")";
            options.palette = static_cast<std::size_t>(index);
        }
        return std::string();
    });
    switch (r.outcome) {
    // An empty CommandLine means run the game with status 0.
    case cli::Outcome::run: return {};
    case cli::Outcome::help: return {false, write_all(out, usage_text(), err)};
    case cli::Outcome::version: return {false, write_all(out, cli::version_line(command), err)};
    default:
        std::fprintf(err, "tintpuzzler: %s\n%s", complaint(r).c_str(), usage_text().c_str());
        return {false, USAGE_ERROR};
    }
}

}  // namespace tp::window_cli
