#include "platform/replay/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/options.h"
#include "platform/files/write_all.h"
#include "platform/palette.h"
#include "platform/replay/replay.h"
#include "platform/script/decimal.h"
#include "platform/script/format.h"
#include "platform/script/reader.h"

namespace tp::replay {

using script::MAX_CLOCK_SECONDS;
using script::parse_decimal;
using script::ScriptSource;

namespace {

constexpr std::int64_t ADAPTER_LIMIT = 2147483647;
// A script that is not a regular file is copied, at most this much of it: an
// endless input is refused rather than filling the disk.
constexpr std::uint64_t MAX_SCRIPT_COPY = std::uint64_t{1} << 30;

// The usage line is the one the replay's contract gives, which tests outside
// the project read: --help and --palette stay out of it.
const cli::Option option_table[] = {
    {"--shots", cli::Kind::value, "DIR", "write the shots into DIR (created if missing)"},
    {"--clock", cli::Kind::value, "SECONDS",
     "the clock at start, in seconds since the epoch (default: the\n"
     "script's \"# clock SECONDS\" line, else 1000000000)"},
    {"--adapter", cli::Kind::value, "N|none",
     "the display adapter found at start-up: 9 VGA (default), 3 EGA,\n"
     "another number for one the game refuses, none when detection fails"},
    {"--palette", cli::Kind::value, "NAME",
     "the PNG shots' colours: classic (the game's own, default) or\n"
     "distinct; the other shot files hold colour numbers either way",
     false},
    {"--help", cli::Kind::help, nullptr, "show this text", false},
    {"-h", cli::Kind::help, nullptr, nullptr, false},
};

const cli::Command command = {
    "tintpuzzler-replay",
    option_table,
    "SCRIPT",
    "Runs the game with the keys of SCRIPT (a file, or - for standard input) on a\n"
    "virtual clock, with no window, and saves the screens that the script's\n"
    "@shot directives name.\n",
    "Exit status: the program's own (0 after Exit, 255 when graphics cannot start),\n"
    "3 when the script runs out of keys, 2 for a usage error, a malformed script\n"
    "(one that changed while it was replayed too), a script that is not a regular\n"
    "file and runs past 1 GiB, or a script, shots folder or shot file that cannot\n"
    "be read or written; a failure is said in one line on standard error.\n",
};

// One line on the error stream; false when it could not be written.
bool say(std::FILE* err, const std::string& message)
{
    return cli::put(err, "tintpuzzler-replay: " + message + "\n");
}

int error(std::FILE* err, const std::string& message)
{
    say(err, message);
    return 2;
}

int usage_error(std::FILE* err, const std::string& message)
{
    cli::put(err, "tintpuzzler-replay: " + message + "\n" + cli::usage_line(command));
    return 2;
}

// What the command line asks for.
struct Invocation {
    Options options;
    std::string script_path;
    bool have_script = false;
};

// Takes one option's value or the script; empty, or why not.
std::string take(Invocation& call, const cli::Option* option, std::string_view value)
{
    if (option == nullptr) {
        if (call.have_script) return "more than one script: " + std::string(value);
        call.script_path = std::string(value);
        call.have_script = true;
        return {};
    }
    const std::string_view name = option->name;
    std::int64_t number = 0;
    if (name == "--shots") {
        if (value.empty()) return "--shots needs a folder";
        call.options.shots_dir = std::string(value);
    } else if (name == "--clock") {
        if (!parse_decimal(value, -MAX_CLOCK_SECONDS, MAX_CLOCK_SECONDS, number))
            return "--clock needs a whole number of seconds, not '" + std::string(value) + "'";
        call.options.clock = static_cast<long>(number);
        call.options.clock_from_script = false;
    } else if (name == "--palette") {
        const int index = palette_index(value);
        if (index < 0) return "no palette named '" + std::string(value) + "' (there are " + palette_names() + ")";
        call.options.palette = static_cast<std::size_t>(index);
    } else if (value == "none") {
        call.options.adapter = -1;
    } else {
        if (!parse_decimal(value, -ADAPTER_LIMIT, ADAPTER_LIMIT, number))
            return "--adapter needs a number or none, not '" + std::string(value) + "'";
        call.options.adapter = static_cast<int>(number);
    }
    return {};
}

// Reads the command line into call. The status to end with at once (after
// --help, or a usage error already reported), or nothing: go on.
std::optional<int> read_command_line(int argc, const char* const* argv, const Streams& streams, Invocation& call)
{
    const cli::Reading r = cli::read(command, argc, argv, [&](const cli::Option* option, std::string_view value) {
        return take(call, option, value);
    });
    // A short option is named whole, "=" and all; a long one up to its "=".
    const std::string& named = r.word.rfind("--", 0) == 0 ? r.name : r.word;
    switch (r.outcome) {
    case cli::Outcome::run: break;
    case cli::Outcome::help:
        if (!cli::put(streams.out, cli::help_text(command)))
            return error(streams.err, std::string("cannot write the help text: ") + std::strerror(errno));
        return 0;
    case cli::Outcome::needs_value: return usage_error(streams.err, "option " + r.name + " needs a value");
    case cli::Outcome::refused: return usage_error(streams.err, r.reason);
    default: return usage_error(streams.err, "unknown option " + named);  // or a switch given a value
    }
    if (!call.have_script) return usage_error(streams.err, "no script given");
    return std::nullopt;
}

// The script the command line names, open as something that can be read
// twice, once to check it and once to run it. A regular file is read in
// place; anything else (a pipe, a terminal) is first copied to an unnamed
// temporary file.
class ScriptFile {
public:
    ScriptFile() = default;
    ~ScriptFile()
    {
        if (spool_ != nullptr) std::fclose(spool_);
        if (opened_ >= 0) ::close(opened_);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    // "-" is the input stream. False with the reason.
    bool open(const std::string& path, std::FILE* in, std::string& error)
    {
        if (path == "-") return take(fileno(in), "the script from standard input", error);
        opened_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened_ < 0) {
            error = "cannot open the script " + path + ": " + std::strerror(errno);
            return false;
        }
        return take(opened_, "the script " + path, error);
    }

    ScriptSource& source() { return *source_; }

private:
    // The message of a call that failed just now, with its reason.
    static bool failed(std::string& error, const char* doing, const std::string& what, const char* after)
    {
        const int err = errno;
        error = doing + what + after + ": " + std::strerror(err);
        return false;
    }

    bool take(int fd, const std::string& what, std::string& error)
    {
        struct stat st {};
        // A closed descriptor is an error here, before a temporary file could take its number.
        if (::fstat(fd, &st) != 0) return failed(error, "cannot read ", what, "");
        if (!S_ISREG(st.st_mode)) return copy(fd, what, error);
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        source_.emplace(fd, at > 0 ? static_cast<std::uint64_t>(at) : 0);
        return true;
    }

    // The copy ends at the end of input, or at a byte that makes the script
    // malformed whatever follows, which the check then names with its line.
    bool copy(int fd, const std::string& what, std::string& error)
    {
        spool_ = std::tmpfile();
        if (spool_ == nullptr) return failed(error, "cannot copy ", what, " to a temporary file");
        std::vector<char> buffer(65536);
        script::BadByteWatch watch;
        std::uint64_t copied = 0;
        for (bool clean = true; clean;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed(error, "cannot read ", what, "");
            if (n == 0) break;
            const auto size = static_cast<std::size_t>(n);
            clean = watch.clean(std::string_view(buffer.data(), size)) == size;
            copied += size;
            if (copied > MAX_SCRIPT_COPY) {
                error = what + " is longer than 1 GiB";
                return false;
            }
            if (!files::write_all(fileno(spool_), std::string_view(buffer.data(), size)))
                return failed(error, "cannot copy ", what, " to a temporary file");
        }
        source_.emplace(fileno(spool_), 0);
        return true;
    }

    int opened_ = -1;  // the descriptor of a script opened by its path
    std::FILE* spool_ = nullptr;
    std::optional<ScriptSource> source_;
};

// The run's status, with its one line of explanation where it needs one.
int report(const Result& result, std::FILE* err)
{
    if (result.status == 2 && !result.error.empty()) return error(err, result.error);
    // A message that cannot be written is a failure of its own.
    if (result.status == 3 && !say(err, "the program asked for a key after the end of the script")) return 2;
    return result.status;
}

}  // namespace

int main_with(Program program, int argc, const char* const* argv, const Streams& streams)
{
    // Past a file-size limit a write fails and is reported like any other,
    // instead of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    Invocation call;
    call.options.keep_shots = false;  // the files are the output; no need to hold every screen
    // A recorded game brings the clock it was played on; --clock still wins.
    call.options.clock_from_script = true;
    if (const std::optional<int> status = read_command_line(argc, argv, streams, call)) return *status;

    ScriptFile script;
    if (std::string why; !script.open(call.script_path, streams.in, why)) return error(streams.err, why);
    return report(run(program, script.source(), call.options), streams.err);
}

}  // namespace tp::replay
