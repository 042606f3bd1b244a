// What the board tests share: key scripts, the board's expected geometry at
// 640x350, a view of a graphics page, and an in-process table on which
// entry and scoring run with any settings and any code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/run.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/replay/replay.h"
#include "platform/testing/queue_backend.h"
#include "tests/board_reference.h"

namespace boardtest {

using namespace ref;

// ---------------------------------------------------------------------------
// Scripts

struct Settings {
    int npegs = 4;
    int ncolors = 6;
    bool dup = true;
};

// From the main menu through the settings screen back to it; nothing for
// the defaults. Repeats are switched off last, so every step is possible.
inline std::string settings_keys(Settings s)
{
    if (s.npegs == 4 && s.ncolors == 6 && s.dup) return "";
    char buf[96];
    std::snprintf(buf, sizeof buf, " C P %d <ENTER> C %d <ENTER> D %s <ENTER> M", s.npegs, s.ncolors,
                  s.dup ? "Y" : "N");
    return buf;
}

inline std::string to_menu(Settings s = {}) { return "<ENTER>" + settings_keys(s); }

inline std::string game_start(Settings s = {}) { return to_menu(s) + " S"; }

// Paints a row from hole 1 rightwards, then confirms it.
inline std::string row_keys(const std::string& guess, bool enter = true)
{
    std::string keys;
    for (std::size_t i = 0; i < guess.size(); ++i) {
        if (i) keys += " <RIGHT> ";
        keys += guess[i];
    }
    if (enter) keys += " <ENTER>";
    return " " + keys + " ";
}

// ---------------------------------------------------------------------------
// Expected geometry

struct Geom {
    int npegs;
    int x[7] = {};
    int y[13] = {};
    int left, right, top, bottom, name_x;

    explicit Geom(int pegs) : npegs(pegs)
    {
        for (int n = 1; n <= npegs; ++n) x[n] = hole_x(npegs, n);
        for (int r = 1; r <= 12; ++r) y[r] = row_y(r);
        left = x[1] - 31;
        right = x[npegs] + 62;
        top = 39;
        bottom = 338;
        name_x = left / 2;
    }
    int diamond_x(int k) const { return ref::diamond_x(npegs, k); }
    int diamond_y(int row, int k) const { return ref::diamond_y(row, k); }
};

// ---------------------------------------------------------------------------
// A graphics page

struct Rect {
    int x0, y0, x1, y1;
};

struct Page {
    const unsigned char* px;

    int at(int x, int y) const { return px[y * tp::SCREEN_W + x]; }
    int count(int colour, Rect r = {0, 0, 639, 349}) const
    {
        int n = 0;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) n += at(x, y) == colour;
        return n;
    }
    // Bounding box of a colour within r; false when it does not occur.
    bool extent(int colour, Rect r, Rect& out) const
    {
        bool found = false;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                if (at(x, y) == colour) {
                    if (!found) out = {x, y, x, y};
                    found = true;
                    out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x), std::max(out.y1, y)};
                }
        return found;
    }
    bool same(const Page& other) const
    {
        for (int i = 0; i < tp::SCREEN_W * tp::SCREEN_H; ++i)
            if (px[i] != other.px[i]) return false;
        return true;
    }
    // Pixels that differ from another page and lie outside every allowed box.
    std::vector<std::string> changes_outside(const Page& before, const std::vector<Rect>& allowed) const
    {
        std::vector<std::string> out;
        for (int y = 0; y < tp::SCREEN_H; ++y)
            for (int x = 0; x < tp::SCREEN_W; ++x) {
                if (at(x, y) == before.at(x, y)) continue;
                bool ok = false;
                for (const Rect& r : allowed) ok = ok || (r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1);
                if (!ok && out.size() < 5)
                    out.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ") " +
                                  std::to_string(before.at(x, y)) + "->" + std::to_string(at(x, y)));
            }
        return out;
    }
};

inline Page visible(const tp::replay::Shot& s) { return Page{s.screen.pages[s.screen.visual_page]}; }
inline Page page_of(const tp::replay::Shot& s, int page) { return Page{s.screen.pages[page]}; }

// The hole's colour where the cursor never stands.
inline int hole_colour(const Page& p, const Geom& g, int row, int n) { return p.at(g.x[n] + 3, g.y[row] + 3); }

// Empty when the 13 light-red pixels of one cursor stand at (row, n) and
// nowhere else.
inline std::string cursor_problem(const Page& p, const Geom& g, int row, int n)
{
    for (int d = -3; d <= 3; ++d)
        if (p.at(g.x[n] + d, g.y[row]) != CURSOR || p.at(g.x[n], g.y[row] + d) != CURSOR)
            return "no cursor at row " + std::to_string(row) + " hole " + std::to_string(n);
    const int total = p.count(CURSOR);
    if (total != 13) return std::to_string(total) + " light-red pixels on the page";
    return "";
}

// Empty when text of one colour in region spans exactly a line of len
// characters of the 8x8 font centred on x 319 with its top on y top.
inline std::string centred_text_problem(const Page& p, int colour, int len, Rect region, int top)
{
    Rect e{};
    if (!p.extent(colour, region, e)) return "no text";
    const int start = 319 - 4 * len, end = start + 8 * len - 1;
    if (e.x0 < start - 2 || e.x0 > start + 7 || e.x1 < end - 7 || e.x1 > end + 2 || e.y0 < top - 1 || e.y1 > top + 8) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "text spans x %d..%d y %d..%d, expected x %d..%d y %d..%d", e.x0, e.x1, e.y0,
                      e.y1, start, end, top, top + 7);
        return buf;
    }
    return "";
}

// Between the blue band and the board's top edge.
constexpr Rect MESSAGE_BAND{4, 12, 635, 38};

// ---------------------------------------------------------------------------
// Replays

inline tp::replay::Result play(const std::string& script, long clock = 1000000000)
{
    tp::replay::Options o;
    o.clock = clock;
    return tp::replay::run(tp::run_game, script, o);
}

// The secret code the game chooses at this clock second with these settings,
// as key letters, read from the game state after a probe game.
inline std::string code_at(long clock, Settings s = {})
{
    play(game_start(s) + " <ESC> Y E", clock);
    std::string letters;
    for (int n = 1; n <= s.npegs; ++n) letters += letter_of(tp::code[n]);
    return letters;
}

// A guess that is not the code: the code with its first position changed.
inline std::string wrong_guess(const std::string& code)
{
    std::string g = code;
    g[0] = g[0] == 'K' ? 'B' : 'K';
    return g;
}

// ---------------------------------------------------------------------------
// In process: the real board on page 1, keys from a queue

struct Table {
    tp::testing::InstalledQueue queue;

    explicit Table(Settings s)
    {
        tp::reset_machine();
        tp::reset_state();
        tp::setgraph();
        tp::npegs = static_cast<std::int16_t>(s.npegs);
        tp::ncolors = static_cast<std::int16_t>(s.ncolors);
        tp::duplicate_colors = s.dup ? tp::TRUE : tp::FALSE;
        tp::setscale();
        tp::draw_board();
    }
    Page page() const { return Page{tp::display().pages[1]}; }

    // Runs the entry of the current row on the given keys.
    int enter(const std::string& keys)
    {
        queue.type(keys);
        return tp::getguesses();
    }
};

}  // namespace boardtest
