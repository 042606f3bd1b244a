// tintpuzzler-replay: runs the game from a key script and saves shots.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/run.h"
#include "platform/guarded.h"
#include "platform/replay/decimal.h"
#include "platform/replay/replay.h"
#include "platform/replay/script.h"

namespace {

using tp::replay::parse_decimal;

constexpr std::int64_t ADAPTER_LIMIT = 2147483647;

constexpr const char* usage_line =
    "usage: tintpuzzler-replay [--shots DIR] [--clock SECONDS] [--adapter N|none] SCRIPT\n";

// The help text goes on after the usage line.
constexpr const char* usage_details =
    "\n"
    "Runs the game with the keys of SCRIPT (a file, or - for standard input) on a\n"
    "virtual clock, with no window, and saves the screens that the script's\n"
    "@shot directives name.\n"
    "\n"
    "  --shots DIR        write the shots into DIR (created if missing)\n"
    "  --clock SECONDS    the clock at start, in seconds since the epoch (default: the\n"
    "                     script's \"# clock SECONDS\" line, else 1000000000)\n"
    "  --adapter N|none   the display adapter found at start-up: 9 VGA (default), 3 EGA,\n"
    "                     another number for one the game refuses, none when detection fails\n"
    "  --help             show this text\n"
    "\n"
    "Exit status: the program's own (0 after Exit, 255 when graphics cannot start),\n"
    "3 when the script runs out of keys, 2 for a usage error or a malformed script.\n";

// True when the whole text reached the stream.
bool put(std::FILE* to, const std::string& text) { return std::fputs(text.c_str(), to) >= 0 && std::fflush(to) == 0; }

// One line on standard error; false when it could not be written.
bool say(const std::string& message) { return put(stderr, "tintpuzzler-replay: " + message + "\n"); }

int error(const std::string& message)
{
    say(message);
    return 2;
}

int usage_error(const std::string& message)
{
    put(stderr, "tintpuzzler-replay: " + message + "\n" + usage_line);
    return 2;
}

// An open script as something that can be read twice, once to check it and
// once to run it. A regular file is read in place; anything else (a pipe, a
// terminal) is first copied to an unnamed temporary file. False with the reason.
class ScriptFile {
public:
    ~ScriptFile()
    {
        if (spool_ != nullptr) std::fclose(spool_);
    }

    bool open(int fd, const std::string& what, std::string& error)
    {
        const auto failed = [&](const char* doing, const char* after) {
            const int err = errno;
            error = doing + what + after + ": " + std::strerror(err);
            return false;
        };
        struct stat st {};
        // A closed descriptor is an error here, before a temporary file could take its number.
        if (::fstat(fd, &st) != 0) return failed("cannot read ", "");
        if (S_ISREG(st.st_mode)) {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            source_.emplace(fd, at > 0 ? static_cast<std::uint64_t>(at) : 0);
            return true;
        }
        spool_ = std::tmpfile();
        if (spool_ == nullptr) return failed("cannot copy ", " to a temporary file");
        std::vector<char> buffer(65536);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed("cannot read ", "");
            if (n == 0) break;
            if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), spool_) != static_cast<std::size_t>(n))
                return failed("cannot copy ", " to a temporary file");
        }
        if (std::fflush(spool_) != 0) return failed("cannot copy ", " to a temporary file");
        source_.emplace(fileno(spool_), 0);
        return true;
    }

    tp::replay::ScriptSource& source() { return *source_; }

private:
    std::FILE* spool_ = nullptr;
    std::optional<tp::replay::ScriptSource> source_;
};

int replay_main(int argc, char** argv)
{
    tp::replay::Options options;
    options.keep_shots = false;  // the files are the output; no need to hold every screen
    std::string script_path;
    bool have_script = false;
    bool options_done = false;
    bool clock_given = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_done && (arg == "--help" || arg == "-h")) {
            if (!put(stdout, std::string(usage_line) + usage_details))
                return error(std::string("cannot write the help text: ") + std::strerror(errno));
            return 0;
        }
        if (!options_done && arg == "--") {
            options_done = true;
            continue;
        }
        if (!options_done && arg.size() > 2 && arg.substr(0, 2) == "--") {
            std::string_view name = arg;
            std::string_view value;
            bool have_value = false;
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
            std::int64_t number = 0;
            if (name == "--shots") {
                if (value.empty()) return usage_error("--shots needs a folder");
                options.shots_dir = std::string(value);
            } else if (name == "--clock") {
                if (!parse_decimal(value, -tp::replay::MAX_CLOCK_SECONDS, tp::replay::MAX_CLOCK_SECONDS, number))
                    return usage_error("--clock needs a whole number of seconds, not '" + std::string(value) + "'");
                options.clock = static_cast<long>(number);
                clock_given = true;
            } else if (value == "none") {
                options.adapter = -1;
            } else {
                if (!parse_decimal(value, -ADAPTER_LIMIT, ADAPTER_LIMIT, number))
                    return usage_error("--adapter needs a number or none, not '" + std::string(value) + "'");
                options.adapter = static_cast<int>(number);
            }
            continue;
        }
        // "-" is standard input; any other word with a leading dash is an option we do not have.
        if (!options_done && arg.size() > 1 && arg[0] == '-') return usage_error("unknown option " + std::string(arg));
        if (have_script) return usage_error("more than one script: " + std::string(arg));
        script_path = std::string(arg);
        have_script = true;
    }
    if (!have_script) return usage_error("no script given");

    ScriptFile script;
    std::string why;
    if (script_path == "-") {
        if (!script.open(STDIN_FILENO, "the script from standard input", why)) return error(why);
    } else {
        const int fd = ::open(script_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return error("cannot open the script " + script_path + ": " + std::strerror(errno));
        const bool opened = script.open(fd, "the script " + script_path, why);
        if (!opened) {
            ::close(fd);
            return error(why);
        }
    }

    // A recorded game brings the clock it was played on; --clock still wins.
    if (long recorded = 0; !clock_given && tp::replay::recorded_clock(script.source(), recorded))
        options.clock = recorded;
    const tp::replay::Result result = tp::replay::run(tp::run_game, script.source(), options);
    if (result.status == 2 && !result.error.empty()) return error(result.error);
    // A message that cannot be written is a failure of its own.
    if (result.status == 3 && !say("the program asked for a key after the end of the script")) return 2;
    return result.status;
}

}  // namespace

int main(int argc, char** argv)
{
    return tp::guarded_main("tintpuzzler-replay", 2, [&] { return replay_main(argc, argv); });
}
