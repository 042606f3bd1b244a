#include "platform/replay/replay.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "game/game.h"
#include "platform/backend.h"
#include "platform/replay/script.h"
#include "platform/replay/shot_files.h"

namespace tp::replay {

namespace {

// Keys from a script on a virtual clock; saves the screen when the script says.
class ReplayBackend : public Backend {
public:
    ReplayBackend(const Script& script, const Options& options, ShotFolder* folder, Result& result)
        : script_(script), options_(options), folder_(folder), result_(result),
          start_(options.clock * std::int64_t{1000}), clock_(start_), base_(start_)
    {
    }

    int detect_adapter() override { return options_.adapter; }

    int read_key() override
    {
        if (next_ >= script_.keys.size()) out_of_keys();
        // A getch waits for a key still to come: the clock moves on to its arrival.
        if (clock_ < arrival()) clock_ = arrival();
        take_shots_of_next();
        polled_empty_ = false;
        const int code = script_.keys[next_].code;
        ++next_;
        base_ = clock_;
        return code;
    }

    bool key_waiting() override
    {
        if (next_ >= script_.keys.size()) out_of_keys();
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
    std::int64_t arrival() const { return base_ + script_.keys[next_].wait_ms; }

    void take_shots_of_next()
    {
        if (shots_taken_for_ == next_) return;
        shots_taken_for_ = next_;
        for (const auto& name : script_.keys[next_].shots) take(name);
    }

    void take_all_pending()
    {
        for (std::size_t k = next_; k < script_.keys.size(); ++k)
            if (shots_taken_for_ != k)
                for (const auto& name : script_.keys[k].shots) take(name);
        shots_taken_for_ = script_.keys.size();
        for (const auto& name : script_.trailing_shots) take(name);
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
        if (folder_ != nullptr && write_error_.empty()) folder_->write(name, display(), write_error_);
    }

    const Script& script_;
    const Options& options_;
    ShotFolder* folder_;  // null: no files are written
    Result& result_;
    const std::int64_t start_;
    std::int64_t clock_;
    std::int64_t base_;  // when the last key was read (or the start)
    std::size_t next_ = 0;
    std::size_t shots_taken_for_ = static_cast<std::size_t>(-1);
    bool polled_empty_ = false;
    std::int64_t polled_at_ = 0;
    bool ended_ = false;
    std::string write_error_;
};

Result run_with(void (*entry)(), const std::string& text, const Options& options)
{
    Result result;
    Script script;
    if (!parse_script(text, script, result.error)) {
        result.status = 2;
        return result;
    }
    ShotFolder folder;
    if (!options.shots_dir.empty() && !folder.open(options.shots_dir, result.error)) {
        result.status = 2;
        return result;
    }
    ReplayBackend replay(script, options, options.shots_dir.empty() ? nullptr : &folder, result);
    {
        BackendInstalled installed(replay);
        result.status = entry != nullptr ? run_program(entry) : run_game();
        // An entry that simply returns has ended as if it had called exit.
        if (!replay.ended()) replay.program_exit(result.status);
    }
    result.virtual_ms = static_cast<double>(replay.elapsed_ms());
    if (!replay.write_error().empty()) {
        result.status = 2;
        result.error = replay.write_error();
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

Result run(const std::string& script, const Options& options) { return run_with(nullptr, script, options); }

Result run_entry(void (*entry)(), const std::string& script, const Options& options)
{
    return run_with(entry, script, options);
}

}  // namespace tp::replay
