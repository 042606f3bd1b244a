// The scripted front end: runs the whole program from a key script on a
// virtual clock, with no window, and keeps what the screen showed at the
// moments the script names. Used by tintpuzzler-replay and by the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/script/reader.h"

namespace tp::replay {

struct Shot;

struct Options {
    long clock = 1000000000;         // seconds since the epoch at start
    bool clock_from_script = false;  // a recorded game's "# clock" line in the script starts it instead
    int adapter = VGA;               // what detection reports; -1: detection fails
    std::string shots_dir;           // where shot files go; empty: none are written
    std::size_t palette = 0;         // the colours of the shots' PNGs: a place in tp::palettes
    bool keep_shots = true;          // also keep every shot in Result::shots
    // Called with every shot as it is taken, while the program waits for its
    // key: tests look at the game state here. The command line never sets it.
    std::function<void(const Shot&)> on_shot;
};

struct Shot {
    std::string name;
    Display screen;  // the whole machine's screen when the shot was taken

    bool graphics() const { return screen.graphics; }
    // Visible page.
    int pixel(int px, int py) const { return screen.pages[screen.visual_page][py * SCREEN_W + px]; }
    // Text screen, columns and rows from 1.
    unsigned char ch(int col, int row) const { return screen.cells[(row - 1) * TEXT_COLS + col - 1].ch; }
    int fg(int col, int row) const { return screen.cells[(row - 1) * TEXT_COLS + col - 1].attr & 15; }
    int bg(int col, int row) const { return screen.cells[(row - 1) * TEXT_COLS + col - 1].attr >> 4; }
    // Row of the text screen as 80 characters (code page 437 bytes).
    std::string row_text(int row) const;
};

struct Result {
    int status = 0;     // the program's own, 3 when the script ran out, 2 for a bad script
    std::string error;  // the message for status 2
    std::vector<Shot> shots;
    double virtual_ms = 0;  // where the virtual clock stood at the end, in ms since start

    bool has(const std::string& name) const;
    // The latest shot of that name; throws std::out_of_range (failing the test) if missing.
    const Shot& shot(const std::string& name) const;
};

// Runs a program (the game's is tp::run_game) on a script (the text of a
// script file).
Result run(Program program, const std::string& script, const Options& options = {});

// The same for a script read as a stream: checked whole first, then run
// while it is read, so memory does not grow with the script. A script that
// cannot be read is status 2 with the reason.
Result run(Program program, script::ScriptSource& script, const Options& options = {});

// The same for a bare entry function, for tests of the machinery: the
// machine is reset before `entry` runs, nothing else is.
Result run_entry(void (*entry)(), const std::string& script, const Options& options = {});

}  // namespace tp::replay
