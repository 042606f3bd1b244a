// tintpuzzler-replay: runs the game from a key script and saves shots.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/replay/replay.h"

namespace {

// Printed to standard output only for --help or -h; usage errors print only the short line in
// usage_error.
constexpr const char* usage_text =
    "usage: tintpuzzler-replay [--shots DIR] [--clock SECONDS] [--adapter N|none] SCRIPT\n"
    "\n"
    "Runs the game with the keys of SCRIPT (a file, or - for standard input) on a\n"
    "virtual clock, with no window, and saves the screens that the script's\n"
    "@shot directives name.\n"
    "\n"
    "  --shots DIR        write the shots into DIR (created if missing)\n"
    "  --clock SECONDS    the clock at start, in seconds since the epoch (default 1000000000)\n"
    "  --adapter N|none   the display adapter found at start-up: 9 VGA (default), 3 EGA,\n"
    "                     another number for one the game refuses, none when detection fails\n"
    "  --help             show this text\n"
    "\n"
    "Exit status: the program's own (0 after Exit, 255 when graphics cannot start),\n"
    "3 when the script runs out of keys, 2 for a usage error or a malformed script.\n";

// Writes the message to standard error and returns 2, so main can end with return
// usage_error(...).
int usage_error(const std::string& message)
{
    std::cerr << "tintpuzzler-replay: " << message << "\n"
              << "usage: tintpuzzler-replay [--shots DIR] [--clock SECONDS] [--adapter N|none] SCRIPT\n";
    return 2;
}

// An optional minus sign and decimal digits, within +-limit.
bool parse_integer(std::string_view s, long long limit, long long& value)
{
    // The digits are built up unsigned and the sign is applied at the end, so the range is -limit
    // to limit. "-12" gives -12, while "", "-" and "1-2" are refused.
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checked after every digit; with limits of at most nine trillion, value*10+9 cannot
        // overflow long long.
        if (value > limit) return false;
    }
    if (negative) value = -value;
    return true;
}

bool read_all(std::istream& in, std::string& text)
{
    // Reaching the end of the stream sets eof and fail, which is normal here, so only bad() counts
    // as a read error.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    tp::replay::Options options;
    options.keep_shots = false;  // the files are the output; no need to hold every screen
    std::string script_path;
    bool have_script = false;
    bool options_done = false;

    // After "--", every further argument is taken as the script, so a script named like an option
    // can still be given.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_done && (arg == "--help" || arg == "-h")) {
            std::cout << usage_text;
            return 0;
        }
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        // Requiring more than 2 characters keeps a bare "--" and "-" (standard input) out of
        // option handling; any other argument not starting with "--" is taken as the script path.
        if (!options_done && arg.size() > 2 && arg.substr(0, 2) == "--") {
            std::string_view name = arg;
            std::string_view value;
            bool have_value = false;
            // Accepts both --name=value and --name value; in the second form the next argument is
            // the value even when it looks like an option.
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                have_value = true;
            }
            if (name != "--shots" && name != "--clock" && name != "--adapter")
                return usage_error("unknown option " + std::string(name));
            if (!have_value) {
                if (i + 1 >= argc) return usage_error("option " + std::string(name) + " needs a value");
                value = argv[++i];
            }
            long long number = 0;
            if (name == "--shots") {
                if (value.empty()) return usage_error("--shots needs a folder");
                options.shots_dir = std::string(value);
            } else if (name == "--clock") {
                // Kept well inside the range where milliseconds still fit.
                if (!parse_integer(value, 9000000000000LL, number))
                    return usage_error("--clock needs a whole number of seconds, not '" + std::string(value) + "'");
                options.clock = static_cast<long>(number);
            } else if (value == "none") {
                // Only --adapter reaches this branch, since the name is one of the three checked
                // above.
                options.adapter = -1;
            } else {
                // The limit keeps the value between -2147483647 and 2147483647, inside int for the
                // cast.
                if (!parse_integer(value, 2147483647LL, number))
                    return usage_error("--adapter needs a number or none, not '" + std::string(value) + "'");
                options.adapter = static_cast<int>(number);
            }
            continue;
        }
        // Exactly one script is accepted; a second positional argument is an error and does not
        // replace the first.
        if (have_script) return usage_error("more than one script: " + std::string(arg));
        script_path = std::string(arg);
        have_script = true;
    }
    if (!have_script) return usage_error("no script given");

    std::string text;
    if (script_path == "-") {
        if (!read_all(std::cin, text)) return usage_error("cannot read the script from standard input");
    } else {
        // Binary mode passes the bytes through unchanged; the parser handles CR, LF and CRLF line
        // ends itself.
        std::ifstream in(script_path, std::ios::binary);
        if (!in) return usage_error("cannot open the script " + script_path + ": " + std::strerror(errno));
        if (!read_all(in, text)) return usage_error("cannot read the script " + script_path);
    }

    const tp::replay::Result result = tp::replay::run(text, options);
    // Status 2 is reported here only when it carries a message, and status 3 gets a fixed message;
    // every status becomes the exit status.
    if (result.status == 2 && !result.error.empty()) {
        std::cerr << "tintpuzzler-replay: " << result.error << "\n";
    } else if (result.status == 3) {
        std::cerr << "tintpuzzler-replay: the program asked for a key after the end of the script\n";
    }
    return result.status;
}
