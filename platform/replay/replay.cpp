#include "platform/replay/replay.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/replay/shot_files.h"
#include "platform/script/reader.h"

namespace tp::replay {

using script::check_script;
using script::ScriptKey;
using script::ScriptReader;
using script::ScriptSource;

namespace {

// The script could not be read any further while the program ran.
struct ScriptUnreadable {
    std::string message;
};

// Keys from a script on a virtual clock; saves the screen when the script says.
class ReplayBackend : public Backend {
public:
    ReplayBackend(ScriptReader& script, const Options& options, ShotFolder* folder, Result& result)
        : script_(script), options_(options), folder_(folder), result_(result),
          start_(options.clock * std::int64_t{1000}), clock_(start_), base_(start_)
    {
        advance();
    }

    int detect_adapter() override { return options_.adapter; }

    int read_key() override
    {
        if (next_.end) out_of_keys();
        // A getch waits for a key still to come: the clock moves on to its arrival.
        if (clock_ < arrival()) clock_ = arrival();
        take_shots_of_next();
        polled_empty_ = false;
        const int code = next_.code;
        advance();
        base_ = clock_;
        return code;
    }

    bool key_waiting() override
    {
        if (next_.end) out_of_keys();
        if (clock_ < arrival()) {
            // A second empty poll with no time passed in between is a program waiting for the key.
            if (!(polled_empty_ && polled_at_ == clock_)) {
                polled_empty_ = true;
                polled_at_ = clock_;
                return false;
            }
            clock_ = arrival();
        }
        polled_empty_ = false;
        take_shots_of_next();
        return true;
    }

    void sleep_ms(unsigned ms) override { clock_ += ms; }

    long now_seconds() override
    {
        // Whole seconds, rounded down also before the epoch.
        std::int64_t s = clock_ / 1000;
        if (clock_ % 1000 < 0) --s;
        return static_cast<long>(s);
    }

    void program_exit(int) override
    {
        ended_ = true;
        take_all_pending();
        take("exit");
    }

    // Whether the program came to an end through exit() or the end of the script.
    bool ended() const { return ended_; }

    std::int64_t elapsed_ms() const { return clock_ - start_; }
    const std::string& write_error() const { return write_error_; }

private:
    std::int64_t arrival() const { return base_ + next_.wait_ms; }

    // The key after the one handed over; the script was checked, so only reading can fail.
    void advance()
    {
        std::string error;
        if (!script_.next(next_, error)) throw ScriptUnreadable{error};
        shots_taken_ = false;
    }

    void take_shots_of_next()
    {
        if (shots_taken_) return;
        shots_taken_ = true;
        std::string error;
        if (!script_.shots(next_, [this](const std::string& name) { take(name); }, error))
            throw ScriptUnreadable{error};
    }

    // The program has ended: the shots of every key it did not read show its last screen.
    void take_all_pending()
    {
        for (;;) {
            take_shots_of_next();
            if (next_.end) break;
            advance();
        }
    }

    // The program asked for a key the script does not have: it has not ended, so no exit shot.
    [[noreturn]] void out_of_keys()
    {
        ended_ = true;
        take_all_pending();
        throw ProgramEnd{3};
    }

    void take(const std::string& name)
    {
        if (options_.keep_shots) result_.shots.push_back(Shot{name, display()});
        if (options_.on_shot) {
            if (options_.keep_shots) {
                options_.on_shot(result_.shots.back());
            } else {
                // A whole screen is too big for the stack of a deep call.
                const auto shot = std::make_unique<Shot>();
                shot->name = name;
                shot->screen = display();
                options_.on_shot(*shot);
            }
        }
        if (folder_ != nullptr && write_error_.empty())
            folder_->write(name, display(), palettes[options_.palette].colours, write_error_);
    }

    ScriptReader& script_;
    const Options& options_;
    ShotFolder* folder_;  // null: no files are written
    Result& result_;
    const std::int64_t start_;
    std::int64_t clock_;
    std::int64_t base_;  // when the last key was read (or the start)
    ScriptKey next_;     // the key the program is handed next, or the end
    bool shots_taken_ = false;
    bool polled_empty_ = false;
    std::int64_t polled_at_ = 0;
    bool ended_ = false;
    std::string write_error_;
};

Result run_with(Program program, void (*entry)(), ScriptSource& source, const Options& given)
{
    Result result;
    // A malformed script runs nothing: it is read through once before it runs.
    std::optional<long> recorded;
    if (!check_script(source, result.error, recorded)) {
        result.status = 2;
        return result;
    }
    Options options = given;
    if (options.clock_from_script && recorded) options.clock = *recorded;
    ShotFolder folder;
    if (!options.shots_dir.empty() && !folder.open(options.shots_dir, result.error)) {
        result.status = 2;
        return result;
    }
    ScriptReader reader(source);
    try {
        ReplayBackend replay(reader, options, options.shots_dir.empty() ? nullptr : &folder, result);
        {
            BackendInstalled installed(replay);
            result.status = entry != nullptr ? run_program(entry) : program();
            // An entry that simply returns has ended as if it had called exit.
            if (!replay.ended()) replay.program_exit(result.status);
        }
        result.virtual_ms = static_cast<double>(replay.elapsed_ms());
        if (!replay.write_error().empty()) {
            result.status = 2;
            result.error = replay.write_error();
        }
    } catch (const ScriptUnreadable& e) {
        result.status = 2;
        result.error = e.message;
    }
    return result;
}

}  // namespace

std::string Shot::row_text(int row) const
{
    const Cell* cells = &screen.cells[(row - 1) * TEXT_COLS];
    std::string out(TEXT_COLS, ' ');
    for (int col = 0; col < TEXT_COLS; ++col) out[col] = static_cast<char>(cells[col].ch);
    return out;
}

bool Result::has(const std::string& name) const
{
    for (const auto& s : shots)
        if (s.name == name) return true;
    return false;
}

const Shot& Result::shot(const std::string& name) const
{
    for (auto it = shots.rbegin(); it != shots.rend(); ++it)
        if (it->name == name) return *it;
    std::string names;
    for (const auto& s : shots) names += (names.empty() ? "" : ", ") + s.name;
    throw std::out_of_range("no shot named '" + name + "' (status " + std::to_string(status) +
                            ", shots: " + (names.empty() ? "none" : names) + ")");
}

Result run(Program program, const std::string& script, const Options& options)
{
    ScriptSource source(script);
    return run_with(program, nullptr, source, options);
}

Result run(Program program, ScriptSource& script, const Options& options)
{
    return run_with(program, nullptr, script, options);
}

Result run_entry(void (*entry)(), const std::string& script, const Options& options)
{
    ScriptSource source(script);
    return run_with(nullptr, entry, source, options);
}

}  // namespace tp::replay
