// The soak: random key streams through the whole program, with invariants
// checked on the screens along the way. TINT_SOAK_KEYS sets how many key
// codes the long run types (the default suits CI), TINT_SOAK_SEED where its
// seeds start. A failing seed is written out as a script that the replay
// driver runs on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "tests/file_support.h"
#include "tests/soak/soak.h"

#if defined(__SANITIZE_ADDRESS__)
// Compilers that define this macro under AddressSanitizer take this branch, those that report it
// only through __has_feature take the next; either way the leak test below is compiled in.
#define SOAK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_LEAK_CHECK 1
#endif
#endif
#ifdef SOAK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Unset or empty gives the fallback; otherwise strtoull reads base 10, so "12abc" is 12 and text
// with no leading digits is 0, which for TINT_SOAK_KEYS means no runs at all.
std::size_t env_number(const char* name, std::size_t fallback)
{
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    return static_cast<std::size_t>(std::strtoull(v, nullptr, 10));
}

// Ends the whole test program if one run takes longer than any run may:
// a hang must fail, not stall CI.
class Watchdog {
public:
    // The watcher starts here and at once locks mutex_ and reads stop_ and armed_, which is sound
    // only because thread_ is the last member, built after everything it touches.
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    // Setting stop_ under the lock and notifying ends the watcher at once rather than after its
    // poll; the join must finish before the members it uses are destroyed.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Re-arms from now on every call; the notify only makes the watcher look sooner, since it
    // polls anyway.
    void start(std::uint64_t seed)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seed_ = seed;
        deadline_ = std::chrono::steady_clock::now() + limit_;
        armed_ = true;
        cv_.notify_all();
    }
    void done()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
    }

private:
    // wait_for drops the lock while waiting, so start() and done() can get in; a passed deadline
    // is noticed up to about 200 ms late.
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (armed_ && std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "soak: seed %llu ran longer than %lld s: a hang\n",
                             static_cast<unsigned long long>(seed_), static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                // _Exit skips destructors and atexit handlers, so a run stuck in another thread
                // cannot hold the process open; it flushes no streams, hence the fflush just
                // before.
                std::_Exit(1);
            }
            cv_.wait_for(lock, std::chrono::milliseconds(200));
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false, armed_ = false;
    std::uint64_t seed_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
};

// Seed 42 is kept as soak-seed-42.txt in gtest's temporary directory; an earlier file for the same
// seed is overwritten.
std::string keep_failing_script(const soak::RunReport& r)
{
    const std::string path = ::testing::TempDir() + "soak-seed-" + std::to_string(r.seed) + ".txt";
    std::ofstream(path) << r.script.text;
    return path;
}

// A shot and the game state at that moment, from a short script.
struct Captured {
    std::unique_ptr<tp::replay::Shot> shot;
    soak::GameState state;
};

// Only the shot whose name matches is copied, its name and screen; if that name comes more than
// once, the last copy wins.
Captured capture(const std::string& script, const std::string& name)
{
    Captured c;
    tp::replay::Options options;
    options.keep_shots = false;
    options.on_shot = [&](const tp::replay::Shot& shot) {
        if (shot.name != name) return;
        c.shot = std::make_unique<tp::replay::Shot>();
        c.shot->name = shot.name;
        c.shot->screen = shot.screen;
        // Read inside the callback, so the state is that of the screen's moment, not of the
        // script's end.
        c.state = soak::read_game_state();
    };
    tp::replay::run(tp::run_game, script, options);
    if (!c.shot) ADD_FAILURE() << "no shot " << name << " in: " << script;
    return c;
}

// Column and row count from 1, only characters change and nothing checks bounds: col 49, row 20
// writes from index 19 * TEXT_COLS + 48 rightwards.
void set_text(tp::replay::Shot& s, int col, int row, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        s.screen.cells[(row - 1) * tp::TEXT_COLS + col - 1 + static_cast<int>(i)].ch =
            static_cast<unsigned char>(text[i]);
}

// Coordinates count from 0 and only the page on display changes; colour is cut to one byte.
void set_pixel(tp::replay::Shot& s, int x, int y, int colour)
{
    s.screen.pages[s.screen.visual_page][y * tp::SCREEN_W + x] = static_cast<unsigned char>(colour);
}

struct Fault {
    const char* what;
    std::function<void(tp::replay::Shot&, soak::GameState&)> make;
};

// The checker passes the untouched shot and flags each fault put into a copy.
void expect_caught(const Captured& fixture, const std::vector<Fault>& faults)
{
    // ASSERT in a void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(fixture.shot);
    soak::Checker clean;
    EXPECT_TRUE(clean.check(*fixture.shot, fixture.state))
        << (clean.violations().empty() ? "" : clean.violations().front());
    for (const Fault& f : faults) {
        // Each fault gets its own copies of shot and state and a fresh Checker, so faults never
        // stack and each must be caught alone.
        auto shot = std::make_unique<tp::replay::Shot>(*fixture.shot);
        soak::GameState state = fixture.state;
        f.make(*shot, state);
        soak::Checker checker;
        EXPECT_FALSE(checker.check(*shot, state)) << "not caught: " << f.what;
    }
}

// Seconds any single run may take, sanitizers included.
constexpr auto run_limit = std::chrono::seconds(60);
// Key codes in one run: long enough for many games, short enough to vary the start.
constexpr std::size_t codes_per_run = 4000;

}  // namespace

TEST(Soak, RandomKeyStreamsKeepEveryInvariant)
{
    // Runs go on until this many codes are typed: with the default and 4000-code scripts, 62 runs
    // reach 248000 and a 63rd passes the total.
    const std::size_t total = env_number("TINT_SOAK_KEYS", 250000);
    const std::uint64_t first_seed = env_number("TINT_SOAK_SEED", 1);
    Watchdog watchdog(run_limit);
    // A run that a sanitizer stops leaves its script here.
    const std::string current_script = ::testing::TempDir() + "soak-current.txt";
    soak::Coverage coverage;
    std::size_t typed = 0, runs = 0, exits = 0, failed_runs = 0;
    double real_ms = 0, slowest_ms = 0;

    for (std::uint64_t seed = first_seed; typed < total; ++seed) {
        watchdog.start(seed);
        const soak::RunReport r = soak::run_seed(seed, codes_per_run, {}, current_script);
        watchdog.done();
        // The total follows the script's own count of codes, not codes_per_run.
        typed += r.script.codes;
        ++runs;
        // Status 0 is what the summary reports as ended by Exit.
        exits += r.status == 0 ? 1 : 0;
        real_ms += r.real_ms;
        slowest_ms = std::max(slowest_ms, r.real_ms);
        coverage.add(r.coverage);
        if (!r.violations.empty()) {
            ++failed_runs;
            std::string list;
            for (std::size_t i = 0; i < r.violations.size() && i < 5; ++i) list += "\n  " + r.violations[i];
            ADD_FAILURE() << "seed " << r.seed << " (script kept in " << keep_failing_script(r)
                          << "): " << r.violations.size() << " violations" << list;
            // Five failing runs end the loop early; the summary and floors below still run,
            // against the codes typed so far.
            if (failed_runs >= 5) break;
        }
    }
    std::printf("soak: %zu runs, %zu key codes, %zu ended by Exit, %.0f ms (slowest run %.0f ms)\n  %s\n", runs, typed,
                exits, real_ms, slowest_ms, coverage.summary().c_str());

    // Invariants only hold where the streams go: a generator that stopped
    // reaching boards or the ends of games would still pass them all. Each
    // floor is about a quarter of the rarest rate seen over several seeds.
    struct Floor {
        const char* what;
        std::size_t seen, codes_per_one;
    };
    // Floors come by integer division: at 250000 codes, boards need 5000 and scored rows 25000,
    // titles and blank phases 2; under 125000 codes those two floors are 0.
    for (const Floor& f : {Floor{"menus", coverage.menus, 1000}, Floor{"settings screens", coverage.settings, 1000},
                           Floor{"settings being edited", coverage.pickers, 5000},
                           Floor{"error boxes", coverage.error_boxes, 25000},
                           Floor{"instruction pages", coverage.instructions, 10000},
                           Floor{"title pages", coverage.titles, 125000}, Floor{"boards", coverage.boards, 50},
                           Floor{"scored rows", coverage.scored_rows, 10}, Floor{"wins", coverage.wins, 25000},
                           Floor{"blank phases of a win", coverage.blank_phases, 125000},
                           Floor{"losses", coverage.losses, 25000}, Floor{"exits", coverage.exits, 50000}})
        EXPECT_GE(f.seen, typed / f.codes_per_one) << f.what << " in " << typed << " key codes";
}

#ifdef SOAK_LEAK_CHECK
// The recoverable check reports leaks and returns non-zero without ending the process, so the
// failure stays in this test; no watchdog guards these six runs.
TEST(Soak, LeavesNothingAllocated)
{
    // After many whole programs in this process, nothing they allocated is lost.
    for (std::uint64_t seed = 900; seed < 906; ++seed) soak::run_seed(seed, 3000);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks (see above)";
}
#endif

TEST(Soak, ReferenceAgreesWithTheWorkedExamples)
{
    const auto& t = soak::counts();
    EXPECT_EQ(t.distinct_counts(), 32u);
    struct Count {
        int p, c;
        bool repeats;
        std::uint32_t count;
        int level;
    };
    // p positions from c colours: with repeats the count is c to the power p, so 6^4 = 1296 and
    // 8^4 = 4^6 = 4096; without, 4 * 3 * 2 = 24 or 6! = 720, and 0 with level 0 when p exceeds c.
    // Equal counts share a level.
    for (const Count& k : {Count{3, 4, false, 24, 1}, Count{4, 4, false, 24, 1}, Count{4, 6, true, 1296, 17},
                           Count{4, 8, true, 4096, 22}, Count{6, 4, true, 4096, 22}, Count{6, 6, false, 720, 14},
                           Count{6, 8, true, 262144, 32}, Count{5, 4, false, 0, 0}, Count{6, 5, false, 0, 0}}) {
        EXPECT_EQ(t.count(k.p, k.c, k.repeats), k.count) << k.p << " " << k.c << " " << k.repeats;
        EXPECT_EQ(t.level(k.count), k.level) << k.count;
    }
    constexpr int R = ref::RED, G = ref::GREEN, B = ref::BLUE, Y = ref::YELLOW, K = ref::BLACK;
    struct Row {
        int code[4], guess[4], blacks, whites;
    };
    // Code Y Y B B against B Y Y B: places 2 and 4 are blacks, and the leftover Y and B pair off
    // as two whites. R R R R against R G B Y gets one black and no white, the code's one red being
    // used up.
    for (const Row& r : {Row{{Y, Y, B, B}, {B, Y, Y, B}, 2, 2}, Row{{R, G, B, Y}, {R, R, R, R}, 1, 0},
                         Row{{R, R, G, B}, {G, R, R, R}, 1, 2}, Row{{R, G, B, Y}, {K, K, K, K}, 0, 0},
                         Row{{R, G, B, Y}, {Y, B, G, R}, 0, 4}}) {
        // Guess first, then code: the reverse of the Row fields.
        const soak::Score s = soak::reference_score(r.guess, r.code, 4);
        EXPECT_EQ(s.blacks, r.blacks);
        EXPECT_EQ(s.whites, r.whites);
    }
}

TEST(Soak, CheckerCatchesWrongScreens)
{
    // A board with one row scored 1 black, 1 white: code c1..c4 (no repeats),
    // guess c1 X Z c2 with X and Z outside the code.
    const Captured first = capture("<ENTER> c d n <ENTER> m S @shot b x", "b");
    ASSERT_TRUE(first.shot);
    const int* code = first.state.code;
    // The guess is code[1], two colours outside the code from the first six slots, then code[2];
    // code[1] in place scores the black, and code[2] in place 4, where a code without repeats
    // holds another colour, scores the white.
    std::string guess(1, ref::letter_of(code[1]));
    for (int slot = 0; slot < 6 && guess.size() < 3; ++slot) {
        const int colour = ref::SLOT_COLOUR[slot];
        if (colour != code[1] && colour != code[2] && colour != code[3] && colour != code[4])
            guess += ref::LETTERS[slot];
    }
    guess += ref::letter_of(code[2]);
    ASSERT_EQ(guess.size(), 4u);
    std::string row;
    for (char g : guess) row += std::string(row.empty() ? "" : " <RIGHT> ") + g;
    // The same keys before the row as the first script, so the row meets the code read there.
    const Captured board = capture("<ENTER> c d n <ENTER> m S " + row + " <ENTER> @shot b x", "b");
    const int y1 = ref::row_y(1);
    // Sets one pixel of diamond k in row 1 of a 4-position board; the faults take diamond 0 as the
    // black and diamond 1 as the white.
    auto diamond = [](tp::replay::Shot& s, int k, int colour) {
        set_pixel(s, ref::diamond_x(4, k), ref::diamond_y(1, k), colour);
    };
    expect_caught(
        board, {
                   {"black and white the wrong way round",
                    [&](auto& s, auto&) { diamond(s, 0, ref::WHITE), diamond(s, 1, ref::BLACK); }},
                   {"the white in the next column, not above the black",
                    [&](auto& s, auto&) { diamond(s, 1, ref::BACK), diamond(s, 2, ref::WHITE); }},
                   {"a white missing", [&](auto& s, auto&) { diamond(s, 1, ref::BACK); }},
                   {"an extra black", [&](auto& s, auto&) { diamond(s, 2, ref::BLACK); }},
                   {"a diamond in a colour no score has", [&](auto& s, auto&) { diamond(s, 0, ref::RED); }},
                   {"a hole in a colour not in play",
                    [&](auto& s, auto&) { set_pixel(s, ref::hole_x(4, 2) + 3, y1 + 3, ref::CYAN); }},
                   {"a guess in the row above",
                    [&](auto& s, auto&) { set_pixel(s, ref::hole_x(4, 1) + 3, ref::row_y(3) + 3, ref::BLUE); }},
                   {"an entry cursor left in a scored row",
                    [&](auto& s, auto&) {
                        for (int d = -3; d <= 3; ++d)
                            set_pixel(s, ref::hole_x(4, 1) + d, y1, ref::CURSOR),
                                set_pixel(s, ref::hole_x(4, 1), y1 + d, ref::CURSOR);
                    }},
                   {"a hole not painted to its edge",
                    [&](auto& s, auto&) { set_pixel(s, ref::hole_x(4, 3) + 4, y1 - 3, ref::BACK); }},
                   {"a code that repeats a colour without repeats", [&](auto&, auto& gs) { gs.code[2] = gs.code[1]; }},
                   {"a solved row that did not end the game",
                    [&](auto& s, auto& gs) {
                        // Puts the row's shown colours into the code, so the row reads as solved
                        // while play goes on.
                        for (int n = 1; n <= 4; ++n) gs.code[n] = s.pixel(ref::hole_x(4, n) + 3, y1 + 3);
                    }},
               });

    const Captured menu = capture("<ENTER> @shot m x", "m");
    expect_caught(menu,
                  {
                      {"a count that is not the settings' count", [](auto& s, auto&) { set_text(s, 49, 20, "1295"); }},
                      {"a level that is not the count's level", [](auto& s, auto&) { set_text(s, 48, 21, "16"); }},
                      {"positions out of range", [](auto& s, auto&) { set_text(s, 47, 16, "7"); }},
                      {"impossible settings with their count",
                       [](auto& s, auto& gs) {
                           // Screen and state change together, so no mismatch between them can
                           // trip the checker, only the impossible settings.
                           set_text(s, 47, 16, "6"), set_text(s, 44, 17, "4"), set_text(s, 57, 18, "No  ");
                           gs.npegs = 6, gs.ncolors = 4, gs.repeats = false;
                       }},
                      {"settings the game does not hold", [](auto&, auto& gs) { gs.ncolors = 7; }},
                  });

    const Captured settings = capture("<ENTER> c p <RIGHT> @shot p <ENTER> x", "p");
    expect_caught(settings,
                  {
                      {"a hot letter left yellow while a value is edited",
                       [](auto& s, auto&) { s.screen.cells[8 * 80 + 35].attr = 0x3E; }},
                      {"two chosen values in a row", [](auto& s, auto&) { s.screen.cells[7 * 80 + 47].attr = 0x3F; }},
                      {"no chosen value in a row", [](auto& s, auto&) { s.screen.cells[8 * 80 + 51].attr = 0x31; }},
                      {"digits of an older count left behind", [](auto& s, auto&) { set_text(s, 54, 14, "44"); }},
                      {"a count for other settings", [](auto&, auto& gs) { gs.ncolors = 5; }},
                  });
    // Only repeats flips in the state, so the box stays on screen while the settings it objects to
    // become possible.
    const Captured error_box = capture("<ENTER> c p 6 <ENTER> c 4 <ENTER> d n <ENTER> @shot e x", "e");
    expect_caught(error_box, {{"the error box for possible settings", [](auto&, auto& gs) { gs.repeats = true; }}});

    // The script has no @shot; the test relies on the replay giving a shot named exit.
    const Captured exit = capture("<ENTER> E", "exit");
    expect_caught(exit, {{"text left on the screen at the end", [](auto& s, auto&) { set_text(s, 1, 1, "C:"); }}});
}

TEST(Soak, TheReplayDriverRunsGeneratedScripts)
{
    // The same scripts through the program itself: same status, nothing on
    // standard error, and a failing one can be run again by hand.
    for (std::uint64_t seed = 700; seed < 703; ++seed) {
        const soak::RunReport in_process = soak::run_seed(seed, 2500);
        const std::string dir = ::testing::TempDir();
        const std::string script = dir + "soak-replay-" + std::to_string(seed) + ".txt";
        const std::string errors = script + ".err";
        std::ofstream(script) << in_process.script.text;
        // The driver gets the clock soak uses for this seed; timeout stops it after 120 s with
        // status 124, and standard error goes to its own file.
        const std::string command = std::string("timeout 120 ") + TINT_REPLAY_BIN + " --clock " +
                                    std::to_string(soak::clock_for(seed)) + " " + script + " 2> " + errors;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status; a driver killed by a signal fails here.
        ASSERT_TRUE(WIFEXITED(raw)) << command;
        const std::string message = filetest::read_file(errors);
        EXPECT_EQ(WEXITSTATUS(raw), in_process.status) << command << "\n" << message;
        // Status 3 is taken as running out of keys: that run alone must write to standard error,
        // and every other run must write nothing.
        const bool out_of_keys = in_process.status == 3;
        EXPECT_EQ(message.empty(), !out_of_keys) << message;
        // gtest builds the message only on failure, so front() is reached only on a non-empty
        // list.
        EXPECT_TRUE(in_process.violations.empty()) << in_process.violations.front();
    }
}
