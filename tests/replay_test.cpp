// The scripted front end: the virtual clock, shot timing and the shot files,
// on small programs of the tests' own and on the game. The scripts
// themselves are read and written in script_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include "game/run.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/replay/command_line.h"
#include "platform/replay/replay.h"
#include "platform/runtime.h"
#include "tests/file_support.h"
#include "tools/png_file.h"

namespace {

using tp::replay::Options;
using tp::replay::Result;

// ---------------------------------------------------------------------------
// Small programs that the replay runs in place of the game. They leave what
// they saw in `seen`, as text.

std::string seen;

void note(const char* what, long value) { seen += std::string(what) + "=" + std::to_string(value) + " "; }

void clock_program()
{
    note("t", tp::crt::time(nullptr));
    tp::crt::delay(2500);
    note("t", tp::crt::time(nullptr));
    note("key", tp::crt::getch());  // typed ahead: the clock stays
    note("t", tp::crt::time(nullptr));
    note("key", tp::crt::getch());  // waited for: the clock moves on to its arrival
    note("t", tp::crt::time(nullptr));
    tp::crt::delay(5000);
    note("key", tp::crt::getch());  // its wait ran out during the delay
    note("t", tp::crt::time(nullptr));
    tp::crt::exit(0);
}

TEST(ReplayClock, DelayWaitsAndTypedAheadKeys)
{
    seen.clear();
    Options o;
    o.clock = 42;
    const Result r = tp::replay::run_entry(clock_program, "a @wait 3000 b @wait 1000 c", o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(seen, "t=42 t=44 key=97 t=44 key=98 t=47 key=99 t=52 ");
    EXPECT_EQ(r.virtual_ms, 2500 + 3000 + 5000);
}

void polling_program()
{
    int polls = 0;
    while (!tp::crt::kbhit()) {  // a poll with a delay between: no jump
        ++polls;
        tp::crt::delay(100);
    }
    note("polls", polls);
    note("key", tp::crt::getch());
    note("hit", tp::crt::kbhit());  // without a delay between: the second empty poll waits for the key
    note("hit", tp::crt::kbhit());
    note("hit", tp::crt::kbhit());  // still there: kbhit never takes the key
    note("key", tp::crt::getch());
    tp::crt::exit(0);
}

TEST(ReplayClock, PollingWithoutDelayWaitsForTheNextKey)
{
    seen.clear();
    const Result r = tp::replay::run_entry(polling_program, "@wait 1000 x @wait 700 y");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(seen, "polls=10 key=120 hit=0 hit=1 hit=1 key=121 ");
    EXPECT_EQ(r.virtual_ms, 1700);
}

// Writes a letter, then asks for keys in several ways, writing a letter after each step.
void shot_program()
{
    tp::cputs("A");
    tp::crt::getch();
    tp::cputs("B");
    tp::crt::kbhit();
    tp::cputs("C");
    tp::crt::delay(2000);
    tp::cputs("D");
    tp::crt::kbhit();
    tp::cputs("E");
    tp::crt::getch();
    tp::cputs("F");
    tp::crt::getch();
    tp::cputs("G");
    tp::crt::exit(0);
}

struct ShotTiming {
    const char* script;
    const char* shows;  // the start of line 1 in shot s
    int status;
};

TEST(ReplayShots, TakenWhenTheProgramFirstLooksForTheArrivedKey)
{
    const ShotTiming cases[] = {
        {"@shot s x y z", "A", 0},                 // the first request
        {"x @shot s y z", "AB", 0},                // typed ahead: the first kbhit sees it
        {"x @shot s @wait 1000 y z", "ABCD", 0},   // arrived during the delay
        {"x @shot s @wait 5000 y z", "ABCDE", 0},  // a getch waits for it, then the shot
        {"x y @shot s z", "ABCDEF", 0},            // typed ahead of the last getch
        {"x y z @shot s", "ABCDEFG", 0},           // no request after it: taken at the end
        {"x y @shot s", "ABCDEF", 3},              // no key after it: the next request, then status 3
        {"@shot s", "A", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Result r = tp::replay::run_entry(shot_program, c.script);
        EXPECT_EQ(r.status, c.status);
        const std::string line = r.shot("s").row_text(1);
        EXPECT_EQ(line.substr(0, line.find(' ')), c.shows);
        EXPECT_EQ(r.has("exit"), c.status == 0);
        EXPECT_EQ(r.shots.size(), c.status == 0 ? 2u : 1u);
    }
}

void endless_reader()
{
    for (;;) {
        tp::crt::getch();
        tp::putch('*');
    }
}

void endless_poller()
{
    for (;;) tp::crt::kbhit();
}

void exits_at_once()
{
    tp::cputs("bye");
    tp::crt::exit(-1);
}

void returns_at_once() { tp::cputs("done"); }

TEST(ReplayShots, OutOfKeysAndProgramEnd)
{
    // Out of keys: status 3, pending shots taken, no exit shot.
    Result r = tp::replay::run_entry(endless_reader, "a b @shot last");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.shot("last").row_text(1).substr(0, 3), "** ");
    EXPECT_FALSE(r.has("exit"));
    r = tp::replay::run_entry(endless_poller, "");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.shots.empty());
    // The program ends first: every shot not yet taken shows the final screen, then the exit shot.
    r = tp::replay::run_entry(exits_at_once, "@shot one a @shot two b @shot three");
    EXPECT_EQ(r.status, 255);
    ASSERT_EQ(r.shots.size(), 4u);
    const char* order[] = {"one", "two", "three", "exit"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.shots[i].name, order[i]);
        EXPECT_EQ(r.shots[i].row_text(1).substr(0, 4), "bye ");
    }
    EXPECT_THROW(r.shot("nowhere"), std::out_of_range);
    // Returning from the entry ends the program as exit(0) would.
    r = tp::replay::run_entry(returns_at_once, "@shot s");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.shot("s").row_text(1).substr(0, 5), "done ");
    EXPECT_TRUE(r.has("exit"));
}

TEST(ReplayGame, StartsOnABlankScreenAndReportsMissingGraphics)
{
    Options o;
    o.adapter = -1;
    const Result r = tp::replay::run(tp::run_game, "@shot end", o);
    EXPECT_EQ(r.status, 255);
    const auto& last = r.shot("exit");
    EXPECT_FALSE(last.graphics());
    for (int row = 1; row <= 25; ++row) {
        const std::string want = row == 3 ? "Graphics not supported.  See TINTPUZL.DOC" : "";
        EXPECT_EQ(last.row_text(row), want + std::string(80 - want.size(), ' ')) << "row " << row;
        for (int col = 1; col <= 80; ++col) {
            ASSERT_EQ(last.fg(col, row), 7);
            ASSERT_EQ(last.bg(col, row), 0);
        }
    }
    EXPECT_EQ(r.shot("end").row_text(3), last.row_text(3));
}

// ---------------------------------------------------------------------------
// Shot files

using filetest::read_file;
using filetest::TempDir;

// A text screen with a framed corner and colours, then a graphics screen on page 1.
void two_mode_program()
{
    const std::pair<int, int> cells[] = {{201, 0x1F}, {205, 0x1F}, {'O', 0x31}, {'k', 0x74}, {0, 0x07}};
    for (const auto& [ch, attr] : cells) {
        tp::textbackground(attr >> 4);
        tp::textcolor(attr & 15);
        tp::putch(ch);
    }
    tp::_wscroll = 0;  // the bottom right cell without a scroll
    tp::gotoxy(80, 25);
    tp::textcolor(14);
    tp::putch(188);
    tp::crt::getch();
    tp::setgraphmode(tp::MODE_640X350);
    tp::putpixel(0, 0, 3);
    tp::setactivepage(1);
    tp::putpixel(639, 349, 15);
    tp::putpixel(2, 1, 12);
    tp::setvisualpage(1);
    tp::crt::getch();
    tp::crt::exit(0);
}

// Another palette changes the PNGs' colours alone: the same colour numbers
// under every pixel, and every other file byte for byte the same.
TEST(ReplayFiles, APaletteColoursOnlyThePngs)
{
    TempDir tmp;
    const tp::Palette& distinct = tp::palettes[1].colours;
    std::map<std::string, std::string> files[2];
    for (std::size_t palette : {0u, 1u}) {
        Options o;
        o.shots_dir = (tmp.path / std::to_string(palette)).string();
        o.keep_shots = false;
        o.palette = palette;
        const Result r = tp::replay::run_entry(two_mode_program, "@shot t a @shot g b", o);
        ASSERT_EQ(r.status, 0) << r.error;
        for (const auto& entry : std::filesystem::directory_iterator(o.shots_dir))
            files[palette][entry.path().filename().string()] = read_file(entry.path());
    }
    ASSERT_EQ(files[0].size(), files[1].size());
    for (const auto& [name, bytes] : files[0]) {
        if (!name.ends_with(".png")) {
            EXPECT_TRUE(files[1][name] == bytes) << name;
        }
    }
    EXPECT_TRUE(files[0]["t.png"] != files[1]["t.png"]) << "blue on cyan in other colours";

    const std::string numbers = files[0]["g.pgm"].substr(std::string("P5\n640 350\n15\n").size());
    tp::tools::Picture classic, chosen;
    std::string error;
    ASSERT_TRUE(tp::tools::read_png((tmp.path / "0" / "g.png").string(), classic, error)) << error;
    ASSERT_TRUE(tp::tools::read_png((tmp.path / "1" / "g.png").string(), chosen, error)) << error;
    ASSERT_EQ(chosen.pixels.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto n = static_cast<std::size_t>(numbers[i]);
        ASSERT_EQ(classic.pixels[i] & 0xFFFFFF, tp::game_palette[n]) << "pixel " << i;
        ASSERT_EQ(chosen.pixels[i] & 0xFFFFFF, distinct[n]) << "pixel " << i;
    }
    // Text: each cell's classic colours, as the distinct palette shows them.
    ASSERT_TRUE(tp::tools::read_png((tmp.path / "0" / "t.png").string(), classic, error)) << error;
    ASSERT_TRUE(tp::tools::read_png((tmp.path / "1" / "t.png").string(), chosen, error)) << error;
    for (std::size_t i = 0; i < classic.pixels.size(); ++i) {
        const auto at = std::find(tp::game_palette.begin(), tp::game_palette.end(), classic.pixels[i] & 0xFFFFFF);
        ASSERT_NE(at, tp::game_palette.end()) << "pixel " << i;
        ASSERT_EQ(chosen.pixels[i] & 0xFFFFFF, distinct[static_cast<std::size_t>(at - tp::game_palette.begin())])
            << "pixel " << i;
    }
}

TEST(ReplayFiles, TextAndGraphicsShots)
{
    TempDir tmp;
    Options o;
    o.shots_dir = (tmp.path / "nested" / "deeper").string();  // created, parents too
    o.keep_shots = false;
    const Result r = tp::replay::run_entry(two_mode_program, "@shot t a @shot g b", o);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_TRUE(r.shots.empty());
    const std::filesystem::path dir = o.shots_dir;

    const std::string txt = read_file(dir / "t.txt");
    EXPECT_EQ(txt.substr(0, 10), "\u2554\u2550Ok  ");  // NUL shows as a blank
    const std::string last_line = "\n" + std::string(79, ' ') + "\u255d\n";
    EXPECT_EQ(txt.substr(txt.size() - last_line.size()), last_line);
    EXPECT_EQ(txt.size(), 25u * 81u + 3u * 2u);  // three cells of three UTF-8 bytes
    const std::string attr = read_file(dir / "t.attr");
    ASSERT_EQ(attr.size(), 25u * 161u);
    EXPECT_EQ(attr.substr(0, 12), "1f1f31740707");
    std::string last_attr;
    for (int i = 0; i < 79; ++i) last_attr += "07";
    EXPECT_EQ(attr.substr(24 * 161), last_attr + "0e\n");

    const std::string header = "P5\n640 350\n15\n";
    const std::string pgm = read_file(dir / "g.pgm");
    const std::string p0 = read_file(dir / "g.p0.pgm");
    const std::string p1 = read_file(dir / "g.p1.pgm");
    for (const std::string* f : {&pgm, &p0, &p1}) {
        ASSERT_EQ(f->size(), header.size() + 640u * 350u);
        EXPECT_EQ(f->substr(0, header.size()), header);
    }
    EXPECT_EQ(pgm, p1);
    EXPECT_EQ(p0[header.size()], 3);
    EXPECT_EQ(p1[header.size() + 640 + 2], 12);
    EXPECT_EQ(p1[header.size() + 349 * 640 + 639], 15);
    EXPECT_EQ(p1[header.size()], 0);

    for (const char* name : {"t.png", "g.png", "exit.png"}) {
        const std::string png = read_file(dir / name);
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
        // IHDR: width 640, height 350, 8 bits, colour type 2 (RGB).
        EXPECT_EQ(png.substr(12, 4), "IHDR") << name;
        EXPECT_EQ(png.substr(16, 10), std::string("\0\0\x02\x80\0\0\x01\x5e\x08\x02", 10)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "exit.pgm"));
    EXPECT_FALSE(std::filesystem::exists(dir / "exit.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "g.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "t.pgm"));
}

TEST(ReplayFiles, ANameUsedAgainInTheOtherModeLeavesOneSet)
{
    TempDir tmp;
    Options o;
    o.shots_dir = tmp.path.string();
    ASSERT_EQ(tp::replay::run_entry(two_mode_program, "@shot s a @shot s b", o).status, 0);
    EXPECT_TRUE(std::filesystem::exists(tmp.path / "s.pgm"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "s.txt"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "s.attr"));
}

TEST(ReplayFiles, AFolderThatCannotBeMadeIsAnError)
{
    TempDir tmp;
    std::filesystem::create_directories(tmp.path);
    std::ofstream(tmp.path / "file") << "x";
    Options o;
    o.shots_dir = (tmp.path / "file" / "shots").string();
    const Result r = tp::replay::run_entry(two_mode_program, "a b", o);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.error.find("shots folder"), std::string::npos) << r.error;
}

// Whatever stands under a shot's name is replaced, never followed: nothing
// outside the shots folder changes, and no temporary file stays behind.
TEST(ReplayFiles, PlantedLinksFifosAndReadOnlyFilesAreReplaced)
{
    namespace fs = std::filesystem;
    TempDir tmp;
    const fs::path dir = tmp.path / "shots", outside = tmp.path / "outside";
    fs::create_directories(dir);
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "victim";
    fs::create_symlink("../outside/victim", dir / "t.txt");
    fs::create_symlink("../outside/victim", dir / "g.p0.pgm");
    fs::create_symlink("../outside/new", dir / "t.png");  // dangling: would create a file outside
    fs::create_symlink(outside, dir / "g.png");           // a folder outside
    ASSERT_EQ(mkfifo((dir / "t.attr").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "g.pgm").c_str(), 0600), 0);
    std::ofstream(dir / "g.p1.pgm") << "read-only";
    fs::permissions(dir / "g.p1.pgm", fs::perms::owner_read);

    Options o;
    o.shots_dir = dir.string();
    const Result r = tp::replay::run_entry(two_mode_program, "@shot t a @shot g b", o);
    ASSERT_EQ(r.status, 0) << r.error;

    EXPECT_EQ(read_file(outside / "victim"), "victim");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(outside)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"victim"});
    names.clear();
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(e.path()))) << e.path();
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"exit.p0.pgm", "exit.p1.pgm", "exit.pgm", "exit.png",
                                               "g.p0.pgm",    "g.p1.pgm",    "g.pgm",    "g.png",
                                               "t.attr",      "t.png",       "t.txt"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(read_file(dir / "t.txt").size(), 25u * 81u + 3u * 2u);
    EXPECT_EQ(read_file(dir / "g.p1.pgm").size(), 14u + 640u * 350u);
}

struct Cli {
    int status;
    std::string out, err;
};

// Runs the replay through the shell in `folder`, after the `setup` commands,
// with standard input from a file "in" holding `input`; `args` may carry
// more shell after the program's arguments.
Cli run_in(const std::filesystem::path& folder, const std::string& setup, const std::string& args,
           const std::string& input = "", const std::string& redirect = "<in >out 2>err",
           const std::string& runner = "")
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "in") << input;
    const std::string cmd = "cd '" + folder.string() + "' && " + (setup.empty() ? "" : setup + " && ") + runner + " '" +
                            TINT_REPLAY_BIN + "' " + args + " " + redirect;
    const int rc = std::system(cmd.c_str());
    return Cli{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(folder / "out"), read_file(folder / "err")};
}

Cli run_cli(const std::string& args, const std::string& input = "")
{
    TempDir tmp;
    return run_in(tmp.path, "", args, input);
}

// A shot that cannot be written ends the run with status 2 naming the file
// and the reason; no cut-short file is left under its name, and no temporary one.
TEST(ReplayFiles, AFailedWriteLeavesNoFileBehind)
{
    struct Case {
        const char* what;
        std::string setup;
        const char* message;
        std::vector<std::string> left;  // the shots folder afterwards
    };
    const Case cases[] = {
        // The limit stops the first graphics page; the menu's text screen fits.
        // The replay itself keeps SIGXFSZ from ending it without a word.
        {"a file-size limit",
         "mkdir shots && ulimit -f 100",
         "cannot write shots/g.pgm: File too large",
         {"t.attr", "t.png", "t.txt"}},
        {"a folder under the name",
         "mkdir -p shots/g.pgm/inside",
         "cannot write shots/g.pgm: Is a directory",
         {"g.pgm", "t.attr", "t.png", "t.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const Cli r = run_in(tmp.path, c.setup, "--shots shots -", "<ENTER> @shot t S @shot g <ESC> y E");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("tintpuzzler-replay: ") + c.message + "\n");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path / "shots"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.left);
    }
}

std::vector<std::string> file_names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    if (std::filesystem::exists(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Starts the replay with `args`, its output streams sent nowhere and the
// ending signals at their defaults whatever the tests' own are.
pid_t start_replay(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(TINT_REPLAY_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigemptyset(&none);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    if (posix_spawn(&pid, TINT_REPLAY_BIN, &actions, &attr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The temporary files of a shot have names no one can make ahead of it, and
// a signal that ends the run meanwhile takes the one being written with it:
// every file left under a shot's name is whole.
TEST(ReplayFiles, TemporaryFilesCannotBeForeseenAndDoNotOutliveASignal)
{
    namespace fs = std::filesystem;
    {
        SCOPED_TRACE("names made ahead");
        // The replay takes the shell's process number; every name a counter of it would give is taken.
        TempDir tmp;
        const Cli r = run_in(tmp.path, "mkdir shots && for n in $(seq 0 100); do : >shots/.t.txt.$$-$n.tmp; done",
                             "--shots shots -", "<ENTER> @shot t E", "<in >out 2>err", "exec");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string t = read_file(tmp.path / "shots" / "t.txt");
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 25);
        EXPECT_EQ(file_names(tmp.path / "shots").size(), 101u + 6u);  // and the three files of t and of exit
    }

    // Text shots on the menu, graphics shots on the board: what the files should hold.
    TempDir tmp;
    std::string script = "<ENTER>";
    for (int i = 0; i < 15; ++i) script += " @shot t" + std::to_string(i);
    script += " S";
    for (int i = 0; i < 15; ++i) script += " @shot g" + std::to_string(i);
    script += " <ESC> y E\n";
    fs::create_directories(tmp.path);
    std::ofstream(tmp.path / "script") << script;
    const std::string script_path = (tmp.path / "script").string();
    const fs::path whole = tmp.path / "whole";
    int status = 0;
    const pid_t reference = start_replay({"--shots", whole.string(), script_path});
    ASSERT_GT(reference, 0);
    ASSERT_EQ(waitpid(reference, &status, 0), reference);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Each run is stopped now and then, and at a random one of the moments it
    // stands stopped with a temporary file in the folder, the signal is sent.
    std::mt19937 gen(std::random_device{}());
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    int caught = 0;
    for (int n = 0; n < 40; ++n) {
        const fs::path dir = tmp.path / ("run" + std::to_string(n));
        const int sig = signals[n % 3];
        SCOPED_TRACE(dir.filename().string() + " " + strsignal(sig));
        const pid_t pid = start_replay({"--shots", dir.string(), script_path});
        ASSERT_GT(pid, 0);
        bool sent = false;
        while (!sent) {
            std::this_thread::sleep_for(std::chrono::microseconds(gen() % 2000));
            kill(pid, SIGSTOP);
            ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
            if (!WIFSTOPPED(status)) break;  // it ended first
            const std::vector<std::string> names = file_names(dir);
            if (gen() % 3 == 0 && std::any_of(names.begin(), names.end(),
                                              [](const std::string& name) { return name.ends_with(".tmp"); })) {
                kill(pid, sig);
                sent = true;
            }
            kill(pid, SIGCONT);
        }
        if (sent) {
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // Ended by the signal, as it would have been without the clean-up.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            ++caught;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        for (const std::string& name : file_names(dir)) {
            EXPECT_NE(name.front(), '.') << name;
            EXPECT_TRUE(read_file(dir / name) == read_file(whole / name)) << name;
        }
    }
    EXPECT_GE(caught, 10);
}

// ---------------------------------------------------------------------------
// The command line

std::string contents(std::FILE* f)
{
    std::rewind(f);
    return filetest::read_rest(f);
}

// The command line run in-process, on streams that are temporary files.
Cli main_with(tp::Program program, const std::vector<std::string>& args, const std::string& input)
{
    std::vector<const char*> argv{"tintpuzzler-replay"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fputs(input.c_str(), in);
    std::rewind(in);
    const int status = tp::replay::main_with(program, static_cast<int>(argv.size()), argv.data(), {in, out, err});
    Cli r{status, contents(out), contents(err)};
    for (std::FILE* f : {in, out, err}) std::fclose(f);
    return r;
}

// Ends with the clock it started on, in seconds past a whole hundred.
int seconds_program() { return static_cast<int>(tp::crt::time(nullptr) % 100); }

TEST(ReplayCommandLine, OptionsFaultsAndAnswers)
{
    const std::string usage = "usage: tintpuzzler-replay [--shots DIR] [--clock SECONDS] [--adapter N|none] SCRIPT\n";
    TempDir shots;
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string err;      // the whole of standard error, without the usage line
        bool usage = false;   // the usage line follows it
        tp::Program program = tp::run_game;
    };
    const Case cases[] = {
        {{}, "", 2, "no script given", true},
        {{"a", "b"}, "", 2, "more than one script: b", true},
        {{"--bogus", "-"}, "", 2, "unknown option --bogus", true},
        // A long option is named up to its '=', a short one whole.
        {{"--bogus=1", "-"}, "", 2, "unknown option --bogus", true},
        {{"-x=1", "file"}, "", 2, "unknown option -x=1", true},
        {{"--help=yes"}, "", 2, "unknown option --help", true},
        {{"--clock"}, "", 2, "option --clock needs a value", true},
        {{"--clock", "soon", "-"}, "", 2, "--clock needs a whole number of seconds, not 'soon'", true},
        {{"--clock=9000000000001", "-"}, "", 2, "--clock needs a whole number of seconds, not '9000000000001'", true},
        // The word after an option is its value, whatever it looks like.
        {{"--clock", "--help", "-"}, "", 2, "--clock needs a whole number of seconds, not '--help'", true},
        {{"--adapter", "vga", "-"}, "", 2, "--adapter needs a number or none, not 'vga'", true},
        {{"--shots=", "-"}, "", 2, "--shots needs a folder", true},
        {{"--palette", "grey", "-"}, "", 2, "no palette named 'grey' (there are classic, distinct)", true},
        {{"--palette=", "-"}, "", 2, "no palette named '' (there are classic, distinct)", true},
        {{"--palette", "distinct", "-"}, "<ENTER> E", 0, ""},
        {{"--bogus", "--help"}, "", 2, "unknown option --bogus", true},
        {{"--", "--help"}, "", 2, "cannot open the script --help: No such file or directory"},
        {{"missing.txt"}, "", 2, "cannot open the script missing.txt: No such file or directory"},
        {{"-"}, "E\n<FOO>", 2, "script line 2: bad token '<FOO>': unknown key name"},
        {{"-"}, "<ENTER> E", 0, ""},
        {{"--adapter", "3", "-"}, "<ENTER> E", 0, ""},
        {{"--adapter", "none", "-"}, "", 255, ""},
        {{"--adapter=1", "-"}, "", 255, ""},
        {{"--shots", shots.path.string(), "-"}, "@shot t <ENTER>", 3,
         "the program asked for a key after the end of the script"},
        // The clock: the default, --clock, a recorded game's own, and --clock over it.
        {{"-"}, "", 0, "", false, seconds_program},
        {{"--clock", "1234", "-"}, "", 34, "", false, seconds_program},
        {{"-"}, "# clock 1256\n", 56, "", false, seconds_program},
        {{"--clock=1234", "-"}, "# clock 1256\n", 34, "", false, seconds_program},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        SCOPED_TRACE(what);
        const Cli r = main_with(c.program, c.args, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err.empty() ? "" : "tintpuzzler-replay: " + c.err + "\n" + (c.usage ? usage : ""));
    }
    EXPECT_TRUE(std::filesystem::exists(shots.path / "t.pgm"));

    // The first answer wins over whatever follows it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h", "--bogus"}}) {
        SCOPED_TRACE(args[0]);
        const Cli help = main_with(tp::run_game, args, "");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind(usage + "\n", 0), 0u) << help.out;
        for (const char* option : {"--shots DIR", "--clock SECONDS", "--adapter N|none", "--help"})
            EXPECT_NE(help.out.find("\n  " + std::string(option) + "  "), std::string::npos) << option;
    }
}

// The process ends with what the command line returns.
TEST(ReplayCommandLine, ExitStatusOfTheProcess)
{
    struct Case {
        std::string args, input;
        int status;
    };
    const Case cases[] = {
        {"--help", "", 0}, {"--bogus", "", 2}, {"--adapter none -", "", 255}, {"-", "<ENTER>", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run_cli(c.args, c.input).status, c.status);
    }
}

// A file, standard input from a file and a pipe are read alike, and a
// malformed script runs nothing, wherever its fault stands.
TEST(ReplayCommandLine, AScriptIsCheckedWholeBeforeItRuns)
{
    struct Case {
        const char* what;
        std::string args, redirect, runner;
    };
    const Case cases[] = {
        {"a file", "--shots shots in", "</dev/null >out 2>err", ""},
        {"standard input", "--shots shots -", "<in >out 2>err", ""},
        {"a pipe", "--shots shots -", ">out 2>err", "cat in |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir good, bad;
        Cli r = run_in(good.path, "", c.args, "<ENTER> @shot menu E", c.redirect, c.runner);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string menu = read_file(good.path / "shots" / "menu.txt");
        EXPECT_EQ(std::count(menu.begin(), menu.end(), '\n'), 25);
        r = run_in(bad.path, "", c.args, "<ENTER> @shot menu E\n<FOO>", c.redirect, c.runner);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "tintpuzzler-replay: script line 2: bad token '<FOO>': unknown key name\n");
        EXPECT_FALSE(std::filesystem::exists(bad.path / "shots"));
    }
}

long start_seen = 0;
int start_program()
{
    start_seen = tp::crt::time(nullptr);
    return 0;
}

// A recorded game's "# clock" line, with every kind of line break; a number
// that --clock would refuse is a malformed script, even beside --clock.
TEST(ReplayCommandLine, TheClockLineOfARecordedGame)
{
    const std::string bad = "the clock is a whole number of seconds from -9000000000000 to 9000000000000";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        long clock;
        std::string err = {};
    } const cases[] = {
        {{"-"}, "# a game\n# clock 1256\n<ENTER>\n", 1256},
        {{"-"}, "# a game\r\n# clock 1256\r\n<ENTER>\r\n", 1256},
        {{"-"}, "# a game\r# clock 1256\r<ENTER>\r", 1256},
        {{"-"}, "\n\n  # clock -5  \n", -5},
        {{"-"}, "<ENTER>\n# clock 1256\n", 1000000000},  // among the keys: a comment
        {{"--clock", "1234", "-"}, "# clock 1256\n", 1234},
        {{"-"}, "# clock 9000000000001\n", 0, "script line 1: bad token '# clock 9000000000001': " + bad},
        {{"-"}, "# a game\r# clock soon\r", 1000000000},  // words: a comment
        {{"--clock", "1234", "-"}, "# clock -99999999999999\n", 0, "script line 1: bad token '# clock -99999999999999': " + bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        start_seen = 0;
        const Cli r = main_with(start_program, c.args, c.input);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 2);
        EXPECT_EQ(r.err, c.err.empty() ? "" : "tintpuzzler-replay: " + c.err + "\n");
        EXPECT_EQ(start_seen, c.clock);
    }
}

// A shot name rewritten in the file while the replay runs, between a good
// name and one that leads out of the shots folder: each run takes the good
// shot or refuses the script, and nothing outside the folder ever changes.
TEST(ReplayCommandLine, AShotNameChangingUnderTheReplayStaysInTheFolder)
{
    TempDir tmp;
    // The bad name reaches "pwn" beside the shots folder, and its temporary files one folder up.
    const std::filesystem::path shots = tmp.path / "in" / "shots";
    const std::vector<std::filesystem::path> outside = {tmp.path / "in" / "pwn", tmp.path / "pwn"};
    for (const auto& folder : outside) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "X.pgm") << "victim";
    }
    const std::filesystem::path script = tmp.path / "script.txt";
    // The name stands a block of reading before its key: it is read again from the file.
    std::string text = "<ENTER> @shot good-name1\n";
    for (int i = 0; i < 1000; ++i) text += "# " + std::string(70, '-') + "\n";
    text += "E\n";
    std::ofstream(script, std::ios::binary) << text;
    const off_t name_at = static_cast<off_t>(text.find("good-name1"));

    const int fd = ::open(script.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (unsigned n = 0; !stop; ++n) {
            const char* name = n % 2 == 0 ? "./../pwn/X" : "good-name1";
            if (::pwrite(fd, name, 10, name_at) != 10) break;
            // About as long as a run takes from its checking pass to its shot.
            std::this_thread::sleep_for(std::chrono::microseconds(300 + 97 * (n % 7)));
        }
    });
    const std::string prefix = "tintpuzzler-replay: script line 1: ";
    const std::string refused = prefix + "bad token './../pwn/X': a shot name is 1 to 200 letters, digits, '-', '_' and '.'\n";
    const std::string changed = prefix + "the script changed while it was replayed\n";
    int taken = 0, refused_at_check = 0, changed_later = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int run = 0; run < 50 && std::chrono::steady_clock::now() < until; ++run) {
        const Cli r = main_with(tp::run_game, {"--shots", shots.string(), script.string()}, "");
        if (r.status == 0) {
            EXPECT_EQ(r.err, "");
            ++taken;
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.err == refused || r.err == changed) << r.err;
            ++(r.err == refused ? refused_at_check : changed_later);
        }
        bool untouched = true;
        for (const auto& folder : outside)
            untouched = untouched && read_file(folder / "X.pgm") == "victim" &&
                        std::distance(std::filesystem::directory_iterator(folder), {}) == 1;
        EXPECT_TRUE(untouched) << "run " << run << ": " << r.err;
        if (!untouched) break;
    }
    stop = true;
    writer.join();
    ::close(fd);
    std::printf("runs: %d took the shot, %d refused the name, %d found the script changed\n", taken, refused_at_check,
                changed_later);
}

// Every failure ends with status 2 and one line that says what went wrong,
// never with an abort; a message that cannot be written is a failure too.
TEST(ReplayCommandLine, FailuresEndWithStatusTwoAndOneLine)
{
    // Permissions stop everyone but root: a folder is locked to root's tests by running as nobody.
    const std::string as_user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    struct Case {
        const char* what;
        std::string setup, args, input, redirect, runner;
        const char* message;  // empty: standard error cannot be read
    };
    const std::string normal = "<in >out 2>err";
    // Descriptors 0 to 3 only, set past the shell's own redirections, which need
    // more; 3 is left free whatever the test runner leaves open there.
    const std::string four_descriptors = "sh -c 'exec 3<&- && ulimit -n 4 && exec \"$0\" \"$@\"'";
    const Case cases[] = {
        {"a folder as the script", "mkdir dir", "dir", "", normal, "", "cannot read the script dir: Is a directory"},
        {"a folder as standard input", "", "-", "", "<. >out 2>err", "",
         "cannot read the script from standard input: Is a directory"},
        {"standard input closed", "", "-", "", "<&- >out 2>err", "",
         "cannot read the script from standard input: Bad file descriptor"},
        {"an unsearchable parent", "mkdir locked && chmod 000 locked && chmod 755 .", "--shots locked/shots -", "E",
         normal, as_user, "cannot create the shots folder locked/shots: Permission denied"},
        {"a link loop", "ln -s loop loop", "--shots loop/shots -", "E", normal, "",
         "cannot create the shots folder loop/shots: Too many levels of symbolic links"},
        {"a folder name too long", "", "--shots " + std::string(300, 'd') + " -", "E", normal, "",
         "File name too long"},
        // What failed is said: a link to nothing, and a folder made that could not be opened.
        {"a dangling link as the folder", "ln -s nowhere shots", "--shots shots -", "E", normal, "",
         "cannot create the shots folder shots: shots is a dangling link"},
        {"a dangling link above the folder", "ln -s nowhere up", "--shots up/shots -", "E", normal, "",
         "cannot create the shots folder up/shots: up is a dangling link"},
        {"no descriptor left for the folder", "", "--shots shots in", "E", normal, four_descriptors,
         "cannot open the shots folder shots: Too many open files"},
        // Endless input: the copy stops at the first byte that makes it malformed,
        // far below the file-size limit, or at its own limit, under the timeout.
        {"/dev/zero as the script", "ulimit -f 1000", "/dev/zero", "", normal, "timeout 30",
         "script line 1: bad token '\\x00\\x00"},
        {"/dev/zero as standard input", "ulimit -f 1000", "-", "", "</dev/zero >out 2>err", "timeout 30",
         "script line 1: bad token '\\x00\\x00"},
        {"keys, then zeros through a pipe", "ulimit -f 1000", "-", "", ">out 2>err",
         "{ printf '<ENTER>\\n@shot a b'; cat /dev/zero; } | timeout 30",
         "script line 2: bad token 'b\\x00\\x00"},
        {"an endless comment", "", "-", "", ">out 2>err", "{ printf '# '; cat /dev/zero; } | timeout 30",
         "the script from standard input is longer than 1 GiB"},
        {"help into a full device", "", "--help", "", "<in >/dev/full 2>err", "",
         "cannot write the help text: No space left on device"},
        {"an error into a full device", "", "-", "<FOO>", "<in >out 2>/dev/full", "", ""},
        // The program ran out of keys (status 3), but the message about it was lost.
        {"a message into a full device", "", "-", "<ENTER>", "<in >out 2>/dev/full", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const Cli r = run_in(tmp.path, c.setup, c.args, c.input, c.redirect, c.runner);
        EXPECT_EQ(r.status, 2);
        if (*c.message == '\0') continue;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("tintpuzzler-replay: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        std::filesystem::permissions(tmp.path, std::filesystem::perms::owner_all);
        if (std::filesystem::exists(tmp.path / "locked"))
            std::filesystem::permissions(tmp.path / "locked", std::filesystem::perms::owner_all);
    }
}

}  // namespace
