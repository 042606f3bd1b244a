// Recorded games: a game played in a simulated window, with real time that
// runs its own way (slow repaints, a player who waits), is written down as a
// key script; the replay of that script must show the very same screens at
// every key, the same secret codes and the same blinking.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/run.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/present/recording.h"
#include "platform/render.h"
#include "platform/replay/replay.h"
#include "platform/runtime.h"
#include "platform/script/reader.h"
#include "tests/file_support.h"

namespace {

using tp::present::Recording;

constexpr int SECRET = -100;  // a planned key SECRET - n is the letter of the code's position n

struct Press {
    std::int64_t after_ms;  // real time after the key before was read; 0: typed ahead
    std::vector<int> codes;
};

Press key(std::int64_t after, char c) { return {after, {static_cast<unsigned char>(c)}}; }
Press named(std::int64_t after, int first, int second = -1)
{
    return second < 0 ? Press{after, {first}} : Press{after, {first, second}};
}
Press secret(std::int64_t after, int position) { return {after, {SECRET - position}}; }

// The window as the recording sees it: keys come at real times, delays and
// repaints take a little longer than asked, and a second empty poll blocks
// until the key comes (half a second at most), as the real window does.
class SimulatedWindow : public tp::Backend {
public:
    SimulatedWindow(Recording& rec, std::vector<Press> plan) : rec_(rec), plan_(std::move(plan)) {}

    int detect_adapter() override { return 9; }

    bool key_waiting() override
    {
        if (press_ >= plan_.size()) throw tp::ProgramEnd{0};
        real_ += 1;  // a repaint
        if (!arrived() && polled_empty_) real_ = std::min(arrival(), real_ + 500);
        if (!arrived()) {
            polled_empty_ = true;
            rec_.polled_empty();
            return false;
        }
        polled_empty_ = false;
        sighted();
        rec_.polled_key(arrival());
        return true;
    }

    int read_key() override
    {
        polled_empty_ = false;
        if (press_ >= plan_.size()) throw tp::ProgramEnd{0};  // the player closes the window
        if (!arrived()) real_ = arrival();
        sighted();
        const int code = resolve(plan_[press_].codes[code_]);
        rec_.read(code, arrival(), real_);
        read_at_ = real_;
        if (++code_ == plan_[press_].codes.size()) {
            code_ = 0;
            ++press_;
        }
        return code;
    }

    void sleep_ms(unsigned ms) override
    {
        polled_empty_ = false;
        rec_.slept(ms);
        // Mostly late by a repaint; now and then a tick early, as a timer
        // read on another clock than the key times can be.
        static constexpr int lag[] = {3, 3, -1, 0};
        real_ += ms + lag[sleeps_++ % 4];
    }

    long now_seconds() override { return rec_.now_seconds(); }
    void program_exit(int) override {}

    // What the screen showed when each planned key was first seen, and at the end.
    std::vector<std::unique_ptr<tp::Display>> seen;

private:
    std::int64_t arrival() const { return code_ == 0 ? read_at_ + plan_[press_].after_ms : read_at_; }
    bool arrived() const { return press_ < plan_.size() && arrival() <= real_; }
    void sighted()
    {
        if (seen.size() == press_) seen.push_back(std::make_unique<tp::Display>(tp::display()));
    }
    static int resolve(int code)
    {
        if (code > SECRET) return code;
        for (const tp::ColourSlot& slot : tp::colour_table)
            if (slot.color == tp::code[SECRET - code]) return slot.key;
        return '?';
    }

    Recording& rec_;
    std::vector<Press> plan_;
    std::size_t press_ = 0, code_ = 0;
    std::int64_t real_ = 5000, read_at_ = 5000;
    bool polled_empty_ = false;
    unsigned sleeps_ = 0;
};

std::string read_back(std::FILE* f)
{
    std::rewind(f);
    return filetest::read_rest(f);
}

std::vector<std::uint32_t> seen_by_a_person(const tp::Display& d)
{
    std::vector<std::uint32_t> px(tp::SCREEN_W * tp::SCREEN_H);
    tp::render_display(d, px.data());
    return px;
}

// Plays the plan in the simulated window, from start to the window's closing.
void play(SimulatedWindow& window, Recording& rec, long clock)
{
    rec.start(clock, 5000);
    {
        tp::BackendInstalled installed(window);
        tp::run_game();
    }
    window.seen.push_back(std::make_unique<tp::Display>(tp::display()));
    rec.finish();
}

TEST(Recording, ReplayShowsTheSameScreenAtEveryKey)
{
    const int E = tp::KEY_EXTENDED;
    std::vector<Press> plan = {
        named(700, tp::KEY_SPACE),  // title page
        key(400, 'S'),
        // Row 1, with arrows typed slowly and quickly.
        key(900, 'k'), named(300, E, tp::SCAN_RIGHT), key(250, 'b'), named(200, E, tp::SCAN_RIGHT), key(150, 'g'),
        named(600, E, tp::SCAN_LEFT), named(0, E, tp::SCAN_RIGHT), named(80, E, tp::SCAN_RIGHT), key(300, 'y'),
        named(500, tp::KEY_ENTER),
        // Row 2 solves the code; the row blinks until a key 2.3 s later.
        secret(400, 1), named(100, E, tp::SCAN_RIGHT), secret(100, 2), named(100, E, tp::SCAN_RIGHT), secret(100, 3),
        named(100, E, tp::SCAN_RIGHT), secret(100, 4), named(300, tp::KEY_ENTER), key(2300, 'x'),
        // Six positions of four colours without repeats: the error box waits
        // in a loop of polls until a key; that key is the next command.
        key(800, 'C'), key(300, 'P'), key(200, '6'), named(200, tp::KEY_ENTER), key(300, 'C'), key(200, '4'),
        named(150, tp::KEY_ENTER), key(200, 'D'), key(200, 'N'), named(200, tp::KEY_ENTER), key(1700, 'D'),
        key(200, 'Y'), named(100, tp::KEY_ENTER), key(300, 'M'),
        // A second game a few seconds later, on a new code; the window is closed at its second row.
        key(1500, 'S'), key(1200, 'k'), named(90, E, tp::SCAN_RIGHT), key(90, 'b'), named(90, E, tp::SCAN_RIGHT),
        key(90, 'g'), named(90, E, tp::SCAN_RIGHT), key(90, 'y'), named(90, E, tp::SCAN_RIGHT), key(90, 'k'),
        named(90, E, tp::SCAN_RIGHT), key(90, 'b'), named(700, tp::KEY_ENTER)};
    const std::size_t presses = plan.size();

    Recording rec;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    rec.attach(fileno(file), "game.txt");
    SimulatedWindow window(rec, std::move(plan));
    play(window, rec, 1766000000);
    const std::string text = read_back(file);
    std::fclose(file);
    ASSERT_EQ(window.seen.size(), presses + 1) << text;

    tp::script::Script script;
    std::string error;
    ASSERT_TRUE(tp::script::parse_script(text, script, error)) << error;
    EXPECT_EQ(script.clock, 1766000000);

    // A shot before every key line of the recording, in order.
    std::istringstream lines(text);
    std::string with_shots, line;
    int keys = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#' && line[0] != '@')
            line = "@shot k" + std::to_string(keys++) + " " + line;
        else if (line.rfind("@wait", 0) == 0)
            line = "@shot k" + std::to_string(keys++) + " " + line;
        with_shots += line + "\n";
    }
    ASSERT_EQ(keys, static_cast<int>(presses)) << "one line per key press, arrows by name:\n" << text;

    tp::replay::Options options;
    options.clock_from_script = true;  // the recording's own clock line
    const tp::replay::Result r = tp::replay::run(tp::run_game, with_shots, options);
    EXPECT_EQ(r.status, 3) << r.error;
    for (int k = 0; k < keys; ++k) {
        const tp::Display& expected = *window.seen[static_cast<std::size_t>(k)];
        ASSERT_TRUE(seen_by_a_person(r.shot("k" + std::to_string(k)).screen) == seen_by_a_person(expected))
            << "the screen at key press " << k << " differs\n"
            << text;
    }
    EXPECT_TRUE(seen_by_a_person(r.shot("last").screen) == seen_by_a_person(*window.seen.back()));
    // The second game was scored: its code came from the recorded clock too.
    EXPECT_TRUE(r.shot("last").screen.graphics);
}

int polls_seen = 0;

// Polls for a key between delays of 100 ms, as the win display does.
void poll_between_delays()
{
    polls_seen = 0;
    while (!tp::crt::kbhit()) {
        ++polls_seen;
        tp::crt::delay(100);
    }
    tp::crt::getch();
    tp::crt::exit(0);
}

TEST(Recording, EveryPollHasTheSameAnswerInTheReplay)
{
    // The window's delays end late (or a tick early), so its real time and
    // the game's clock part; a key is written with the wait that makes the
    // replay find it at the same poll.
    struct Case {
        int lag_ms;            // how much longer than asked each delay takes
        std::int64_t arrived;  // when the key came, real ms after the start
    } const cases[] = {
        {3, 250}, {3, 298}, {3, 302}, {3, 309}, {3, 310}, {0, 300}, {-1, 99}, {-1, 100}, {-1, 198}, {0, 0},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        Recording rec;
        rec.attach(fileno(file), "polls.txt");
        rec.start(1000, 0);
        std::int64_t real = 0;
        int polls = 0;
        while (c.arrived > real) {
            rec.polled_empty();
            ++polls;
            rec.slept(100);
            real += 100 + c.lag_ms;
        }
        rec.polled_key(c.arrived);
        rec.read('x', c.arrived, real);
        rec.finish();
        const std::string text = read_back(file);
        std::fclose(file);

        tp::replay::Options options;
        options.clock = 1000;
        const tp::replay::Result r = tp::replay::run_entry(poll_between_delays, text, options);
        EXPECT_EQ(r.status, 0) << r.error;
        EXPECT_EQ(polls_seen, polls) << "lag " << c.lag_ms << ", key at " << c.arrived << "\n" << text;
    }
}

// Ignores the signals a failed write raises, as the window program does,
// for the length of a test.
class WritesFailQuietly {
public:
    WritesFailQuietly() : pipe_(std::signal(SIGPIPE, SIG_IGN)), size_(std::signal(SIGXFSZ, SIG_IGN)) {}
    ~WritesFailQuietly()
    {
        std::signal(SIGPIPE, pipe_);
        std::signal(SIGXFSZ, size_);
    }
    WritesFailQuietly(const WritesFailQuietly&) = delete;
    WritesFailQuietly& operator=(const WritesFailQuietly&) = delete;

private:
    void (*pipe_)(int);
    void (*size_)(int);
};

// A file-size limit for as long as it lives.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &was_);
        rlimit now = was_;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &was_); }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    rlimit was_{};
};

std::vector<Press> short_visit()
{
    return {named(300, tp::KEY_ENTER), key(200, 'I'), named(100, tp::KEY_SPACE), named(100, tp::KEY_SPACE),
            key(300, 'E')};
}

TEST(Recording, AFailedWriteIsToldOnceAndTheGameGoesOn)
{
    // The header and the first two keys take 136 bytes: the limit falls
    // inside the third key's line.
    constexpr rlim_t LIMIT = 150;
    enum class Target { full_disk, pipe_closed, size_limit };
    const struct Case {
        const char* name;
        Target target;
        const char* reason;
    } cases[] = {
        {"a full disk", Target::full_disk, "No space left on device"},
        {"a pipe whose reader left", Target::pipe_closed, "Broken pipe"},
        {"a file-size limit", Target::size_limit, "File too large"},
    };
    const WritesFailQuietly quietly;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filetest::TempDir tmp;
        std::filesystem::create_directories(tmp.path);
        const std::string path = (tmp.path / "game.txt").string();
        // In memory, out of the limit's reach.
        char* messages = nullptr;
        std::size_t messages_size = 0;
        std::FILE* err = open_memstream(&messages, &messages_size);
        ASSERT_NE(err, nullptr);
        Recording rec;
        rec.set_error_stream(err);
        int fds[2] = {-1, -1};
        std::string name = path;
        switch (c.target) {
        case Target::full_disk:
            name = "/dev/full";
            if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
            break;
        case Target::pipe_closed:
            ASSERT_EQ(pipe(fds), 0);
            name = "/dev/fd/" + std::to_string(fds[1]);
            break;
        case Target::size_limit:
            break;
        }
        std::string error;
        ASSERT_TRUE(rec.open(name, error)) << error;
        if (fds[0] >= 0) close(fds[0]);  // the reader leaves before the game starts
        SimulatedWindow window(rec, short_visit());
        {
            const std::unique_ptr<SizeLimit> limit(c.target == Target::size_limit ? new SizeLimit(LIMIT) : nullptr);
            rec.begin();
            play(window, rec, 1766000000);
        }
        if (fds[1] >= 0) close(fds[1]);
        EXPECT_EQ(window.seen.size(), 6u) << "every key reached the game";
        std::fclose(err);
        EXPECT_EQ(std::string(messages, messages_size),
                  "tintpuzzler: cannot write the recording " + name + ": " + c.reason + "; the game goes on without it\n");
        std::free(messages);
        if (c.target != Target::size_limit) continue;

        // What was written is the game up to its last whole line, which the
        // replay plays to its end.
        const std::string text = filetest::read_file(path);
        EXPECT_TRUE(text.size() < LIMIT && text.ends_with("\n@wait 200 I\n")) << text;
        tp::replay::Options options;
        options.clock = 1766000000;
        const tp::replay::Result r = tp::replay::run(tp::run_game, text, options);
        EXPECT_EQ(r.status, 3) << r.error << "\n" << text;
        EXPECT_TRUE(r.error.empty()) << r.error;
    }
}

TEST(Recording, TheFileIsLeftAloneUntilTheGameRuns)
{
    enum class Before { missing, old_game, fifo_read, fifo_unread, folder, no_folder };
    const struct Case {
        const char* name;
        Before before;
        bool game_runs;
        const char* refused;  // the end of the message; nullptr: opened
    } cases[] = {
        {"a new file, no window", Before::missing, false, nullptr},
        {"a new file, a game", Before::missing, true, nullptr},
        {"an old recording, no window", Before::old_game, false, nullptr},
        {"an old recording, a game", Before::old_game, true, nullptr},
        {"a pipe read by a program", Before::fifo_read, true, nullptr},
        {"a pipe nobody reads", Before::fifo_unread, true, ": nothing reads from this pipe"},
        {"a folder", Before::folder, true, ": Is a directory"},
        {"a missing folder", Before::no_folder, true, ": No such file or directory"},
    };
    const std::string OLD = "# clock 5\nx\n@shot last\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filetest::TempDir tmp;
        std::filesystem::create_directories(tmp.path);
        std::string path = (tmp.path / "game.txt").string();
        int reader = -1;
        switch (c.before) {
        case Before::missing:
            break;
        case Before::old_game: {
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(OLD.c_str(), f);
            std::fclose(f);
            break;
        }
        case Before::fifo_read:
        case Before::fifo_unread:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            if (c.before == Before::fifo_read) reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
            break;
        case Before::folder:
            path = tmp.path.string();
            break;
        case Before::no_folder:
            path = (tmp.path / "none" / "game.txt").string();
            break;
        }
        Recording rec;
        std::string error;
        const bool opened = rec.open(path, error);
        if (c.refused != nullptr) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(error, "cannot record into " + path + c.refused);
            continue;
        }
        ASSERT_TRUE(opened) << error;
        rec.start(1766000000, 0);
        if (c.game_runs) {
            rec.begin();
            rec.read('E', 10, 10);
        }
        rec.finish();

        std::string text;
        if (reader >= 0) {
            char buffer[4096];
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
            close(reader);
        } else {
            text = filetest::read_file(path);
        }
        if (c.game_runs)
            EXPECT_TRUE(text.starts_with("# A game recorded") && text.ends_with("\n# clock 1766000000\n@wait 10 E\n@shot last\n"))
                << text;
        else if (c.before == Before::old_game)
            EXPECT_EQ(text, OLD);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(Recording, KeysAreWrittenAsTheScriptNamesThem)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    Recording rec;
    rec.attach(fileno(file), "keys.txt");
    rec.start(100, 0);
    const int codes[] = {'a', '<', '@', '#', ' ', 13, 27, 8, 9, 200, 0, 75, 0, 200, 0};
    std::int64_t t = 0;
    for (int c : codes) rec.read(c, t, t);
    rec.read('z', 1234, 1234);  // 1.234 s after the one before
    rec.finish();
    const std::string text = read_back(file);
    std::fclose(file);
    EXPECT_EQ(text.substr(text.find("a\n")), "a\n<#60>\n<#64>\n<#35>\n<SPACE>\n<ENTER>\n<ESC>\n<BKSP>\n<TAB>\n<#200>\n"
                                             "<LEFT>\n<#0>\n<#200>\n<#0>\n@wait 1234 z\n@shot last\n");
    tp::script::Script script;
    std::string error;
    EXPECT_TRUE(tp::script::parse_script(text, script, error)) << error;
    ASSERT_EQ(script.keys.size(), 16u);
    EXPECT_EQ(script.keys[15].code, 'z');
    EXPECT_EQ(script.keys[15].wait_ms, 1234);
}

}  // namespace
