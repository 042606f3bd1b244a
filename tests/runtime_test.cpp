// The runtime: key and clock forwarding, the generator, toupper, and the exit
// path through run_program.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/guarded.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "platform/testing/queue_backend.h"

namespace {

// Every program and exit handler below appends to this string, since they are captureless lambdas
// or plain functions and cannot hold state of their own; the fixture clears it before each test.
std::string calls;  // what the exit handlers and programs below did, in order

class Runtime : public ::testing::Test {
protected:
    // The queue back end is installed for the life of each fixture; the tests set its keys and
    // seconds and read back its slept_ms and exits.
    tp::testing::InstalledQueue fake;
    void SetUp() override { calls.clear(); }
};

TEST_F(Runtime, KbhitLeavesTheKeyForGetch)
{
    // An extended key is queued as a 0 followed by its code, so both kbhit calls must see a key
    // without taking it.
    fake.keys = {0, 75, 'y'};
    EXPECT_EQ(tp::crt::kbhit(), 1);
    EXPECT_EQ(tp::crt::kbhit(), 1);
    EXPECT_EQ(tp::crt::getch(), 0);  // an extended key arrives as two reads
    EXPECT_EQ(tp::crt::getch(), 75);
    EXPECT_EQ(tp::crt::getch(), 'y');
    EXPECT_EQ(tp::crt::kbhit(), 0);
}

TEST_F(Runtime, DelayAndTimeGoToTheBackend)
{
    tp::crt::delay(500);
    tp::crt::delay(250);
    // Delays add up in the back end rather than replacing one another: 500 + 250 gives 750.
    EXPECT_EQ(fake.slept_ms, 750u);
    long stored = 0;
    EXPECT_EQ(tp::crt::time(&stored), 1000000000L);
    EXPECT_EQ(stored, 1000000000L);
    fake.seconds = 1000000007;
    EXPECT_EQ(tp::crt::time(nullptr), 1000000007L);
}

TEST(RuntimeStandard, ToupperChangesOnlyLowerCaseLetters)
{
    // The neighbours of the range, '`' just before 'a' and '{' just after 'z', stay unchanged, as
    // do negative and high values; 256 + 'a' shows the argument is not reduced to a byte before
    // the test.
    const int cases[][2] = {
        {'a', 'A'}, {'m', 'M'}, {'z', 'Z'}, {'A', 'A'}, {'Z', 'Z'}, {'`', '`'}, {'{', '{'}, {'0', '0'},
        {0, 0},     {13, 13},   {27, 27},   {-1, -1},   {128, 128}, {225, 225}, {255, 255}, {256 + 'a', 256 + 'a'}};
    for (const auto& c : cases) EXPECT_EQ(tp::crt::toupper(c[0]), c[1]) << c[0];
}

TEST(RuntimeStandard, RandRestartsFromTheSeedAndStaysInRange)
{
    auto draw = [](unsigned seed) {
        tp::crt::srand(seed);
        std::vector<int> v;
        for (int i = 0; i < 2000; ++i) v.push_back(tp::crt::rand());
        return v;
    };
    const auto a = draw(1234);
    EXPECT_EQ(draw(1234), a);
    // Adding 0x10000 changes only bits above the low 16, so the same sequence must come back.
    EXPECT_EQ(draw(1234 + 0x10000), a);  // the seed is 16 bits
    EXPECT_NE(draw(1235), a);
    // lo starts at the top of the range and hi at the bottom, so the first draw moves both.
    int lo = 32767, hi = 0, odd = 0;
    for (int r : a) {
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        odd += r & 1;
    }
    EXPECT_GE(lo, 0);
    EXPECT_LE(hi, 32767);
    EXPECT_GT(hi, 30000);  // the whole range is used, not just a corner of it
    EXPECT_LT(lo, 2000);
    // Of 2000 draws about 1000 should be odd; the 800 to 1200 window allows for chance.
    EXPECT_GT(odd, 800);  // the low bit is not stuck
    EXPECT_LT(odd, 1200);
}

void first() { calls += "1"; }
void second() { calls += "2"; }
void third() { calls += "3"; }

TEST_F(Runtime, ExitRunsHandlersInReverseAndReportsTheLowByte)
{
    // Each case gives the run_program status, the calls string and the exit statuses the back end
    // records.
    struct Case {
        void (*program)();
        int status;
        std::string calls;
        std::vector<int> exits;
    };
    // exit(-1) reports 255 and exit(263) reports 7, the low byte; "x" is never appended because
    // exit does not return, and the handlers run third, second, first.
    const Case cases[] = {
        {[] {
             tp::crt::atexit(first);
             tp::crt::atexit(second);
             tp::crt::atexit(third);
             tp::crt::exit(-1);
             calls += "x";
         },
         255,
         "321",
         {255}},
        {[] {
             tp::crt::atexit(first);
             tp::crt::exit(0);
         },
         0,
         "1",
         {0}},
        {[] { tp::crt::exit(256 + 7); }, 7, "", {7}},
        {[] {
             tp::crt::atexit(first);
             calls += "r";
         },
         0,
         "r",
         {}},                                   // returning runs no handlers
        {[] { tp::crt::getch(); }, 3, "", {}},  // a back end ends the program
    };
    for (const Case& k : cases) {
        calls.clear();
        fake.exits.clear();
        EXPECT_EQ(tp::run_program(k.program), k.status);
        EXPECT_EQ(calls, k.calls);
        EXPECT_EQ(fake.exits, k.exits);
    }
}

TEST_F(Runtime, HandlerThatCallsExitDoesNotLoop)
{
    // The handler registered last runs first and calls exit(4); the new status wins, that handler
    // is not rerun, and the remaining one still runs.
    const int status = tp::run_program([] {
        tp::crt::atexit([] { calls += "a"; });
        tp::crt::atexit([] {
            calls += "b";
            tp::crt::exit(4);
        });
        tp::crt::exit(9);
    });
    EXPECT_EQ(status, 4);
    EXPECT_EQ(calls, "ba");
}

TEST_F(Runtime, AtexitHoldsThirtyTwoHandlers)
{
    tp::run_program([] {
        // All 32 registrations return 0 and the 33rd is refused, so second never appears in calls.
        for (int i = 0; i < 32; ++i) EXPECT_EQ(tp::crt::atexit(first), 0);
        EXPECT_NE(tp::crt::atexit(second), 0);
        tp::crt::exit(0);
    });
    EXPECT_EQ(calls, std::string(32, '1'));
}

int seen_rand, seen_wscroll;
tp::text_info seen_ti;

TEST_F(Runtime, RunProgramStartsFromPowerOn)
{
    // This first run leaves the window, colour, scrolling, cursor, graphics mode, screen text,
    // seed and handler list all changed, so the later runs can show they start from defaults.
    tp::run_program([] {
        tp::crt::atexit(first);
        tp::window(10, 10, 20, 20);
        tp::textbackground(4);
        tp::_wscroll = 0;
        tp::_setcursortype(tp::_NOCURSOR);
        tp::setgraphmode(tp::MODE_640X350);
        tp::cputs("left over");
        tp::crt::srand(77);
    });
    tp::crt::srand(1);
    // A fresh run's first rand must equal the first draw after srand(1).
    const int first_draw = tp::crt::rand();

    EXPECT_EQ(tp::run_program([] { tp::crt::exit(0); }), 0);
    EXPECT_EQ(calls, "");  // the last run's handler is gone

    tp::run_program([] {
        seen_rand = tp::crt::rand();
        seen_wscroll = tp::_wscroll;
        tp::gettextinfo(&seen_ti);
    });
    EXPECT_EQ(seen_rand, first_draw);
    EXPECT_EQ(seen_wscroll, 1);
    EXPECT_EQ(seen_ti.winleft, 1);
    EXPECT_EQ(seen_ti.wintop, 1);
    EXPECT_EQ(seen_ti.winright, 80);
    EXPECT_EQ(seen_ti.winbottom, 25);
    EXPECT_EQ(seen_ti.attribute, 0x07);
    EXPECT_EQ(seen_ti.curx, 1);
    EXPECT_EQ(seen_ti.cury, 1);
    const tp::Display& d = tp::display();
    EXPECT_FALSE(d.graphics);
    EXPECT_EQ(d.cursor_type, 2);
    EXPECT_EQ(d.cursor_col, 1);
    EXPECT_EQ(d.cursor_row, 1);
    for (const tp::Cell& c : d.cells) {
        ASSERT_EQ(c.ch, ' ');
        ASSERT_EQ(c.attr, 0x07);
    }
}

TEST(RuntimeDeathTest, NoBackendFailsLoudly)
{
    // With no back end, any key read aborts with this message.
    tp::set_backend(nullptr);
    EXPECT_DEATH(tp::crt::getch(), "no back end");
}

TEST(RuntimeDeathTest, BackendLeavesWithTheScopeThatInstalledIt)
{
    // Left by an exception, as a failed assertion or a program's end leaves
    // it: nothing may read keys from the back end that no longer exists.
    try {
        // The back end is uninstalled when this object is destroyed during the unwind, not only
        // when the scope ends normally.
        tp::testing::InstalledQueue gone;
        gone.keys = {'y'};
        throw tp::ProgramEnd{1};
    } catch (const tp::ProgramEnd&) {
    }
    EXPECT_DEATH(tp::crt::getch(), "no back end");
}

// Whatever escapes a program's main becomes its failure status and one line.
TEST(GuardedMain, AnythingThrownIsOneLineAndTheFailureStatus)
{
    struct Case {
        void (*body)();
        const char* line;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "prog: out of memory\n"},
        {[] { throw std::filesystem::filesystem_error("cannot", std::make_error_code(std::errc::io_error)); },
         "prog: filesystem error: cannot: Input/output error\n"},
        {[] { throw 42; }, "prog: unexpected failure\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int status = tp::guarded_main("prog", 7, [&] {
            c.body();
            return 0;
        });
        EXPECT_EQ(status, 7);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    EXPECT_EQ(tp::guarded_main("prog", 7, [] { return 3; }), 3);
}

}  // namespace
