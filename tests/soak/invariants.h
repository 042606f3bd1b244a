// What must hold on every screen the game can wait on, checked on shots:
// the menu summary shows possible settings with their own count and level,
// the settings screen shows one chosen value per row and a count that fits
// the settings, the error box comes only for impossible settings, and every
// scored row's diamonds are the reference score of its holes against the
// secret code, blacks first, each column lower diamond first.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/replay/replay.h"
#include "tests/soak/reference.h"

namespace soak {

// The game state at the moment of a shot (read by the test, never shown by the game).
struct GameState {
    int npegs = 4;
    int ncolors = 6;
    bool repeats = true;
    // The secret colours sit at indices 1 to npegs; index 0 is never read by the checks, which
    // pass code + 1 wherever the code must line up with 0-based holes.
    int code[7] = {};
    // The row being played, 1 to 12; 13 means all twelve rows were used without a solve, which
    // check_board counts as a loss.
    int rownum = 1;

    // Without repeats each position needs its own colour, so 6 positions over 4 colours with no
    // repeats is impossible, while 4 over 6 is possible.
    bool possible() const { return repeats || npegs <= ncolors; }
};

// Tallies of the kinds of screen each check reached, so a run can show which invariants were
// actually exercised; runs are summed with add.
struct Coverage {
    std::size_t shots = 0, menus = 0, settings = 0, pickers = 0, error_boxes = 0, instructions = 0, titles = 0,
                boards = 0, scored_rows = 0, wins = 0, blank_phases = 0, losses = 0, exits = 0;

    // Sums field by field; a new counter must be added here and in summary, or it silently drops
    // out of totals and reports.
    void add(const Coverage& o)
    {
        shots += o.shots, menus += o.menus, settings += o.settings, pickers += o.pickers;
        error_boxes += o.error_boxes, instructions += o.instructions, titles += o.titles, boards += o.boards;
        scored_rows += o.scored_rows, wins += o.wins, blank_phases += o.blank_phases, losses += o.losses;
        exits += o.exits;
    }
    std::string summary() const
    {
        // snprintf truncates rather than overflows if the text outgrows this buffer.
        char buf[400];
        std::snprintf(buf, sizeof buf,
                      "%zu shots: %zu menus, %zu settings (%zu editing, %zu error boxes), %zu instructions, "
                      "%zu title pages, %zu boards (%zu scored rows checked, %zu wins, %zu of them blank, "
                      "%zu losses), %zu exits",
                      shots, menus, settings, pickers, error_boxes, instructions, titles, boards, scored_rows, wins,
                      blank_phases, losses, exits);
        return buf;
    }
};

// Keeps state across shots: the shot being checked for messages, whether the current board shows a
// solved row, and the name of a blank text screen not yet followed by another screen. Call check
// for each shot in order, then finish once.
class Checker {
public:
    // Checks one shot; false and a message in violations() when something is wrong.
    bool check(const tp::replay::Shot& shot, const GameState& gs)
    {
        ++coverage_.shots;
        // The violation count is recorded first, so the return value reflects only failures added
        // by this shot.
        const std::size_t before = violations_.size();
        // fail() reads shot_ to prefix messages with the shot's name; it is cleared afterwards so
        // later messages fall back to "?".
        shot_ = &shot;
        // The exit shot is recognised by name before the mode is looked at, because ending in
        // graphics mode is itself a failure.
        if (shot.name == "exit") {
            check_exit(shot);
        } else if (shot.graphics()) {
            check_graphics(shot, gs);
        } else {
            check_text(shot, gs);
        }
        shot_ = nullptr;
        return violations_.size() == before;
    }

    // The run has ended; blank screens are fine only as shots taken at the exit.
    void finish(bool exited)
    {
        // Only the latest blank screen's name is held, so at most one message comes from here, and
        // none when the run exited with status 0.
        if (!exited && !blank_pending_.empty())
            fail_named(blank_pending_, "a blank text screen while waiting for a key");
        blank_pending_.clear();
    }

    const std::vector<std::string>& violations() const { return violations_; }
    const Coverage& coverage() const { return coverage_; }

private:
    // ---- text screens

    static bool blank_cell(const tp::replay::Shot& s, int col, int row)
    {
        // A cell holding 0 counts as blank as well as a space.
        return s.ch(col, row) == ' ' || s.ch(col, row) == 0;
    }

    void check_text(const tp::replay::Shot& s, const GameState& gs)
    {
        // Screens are recognised by fixed markers: the menu by its title on row 4, the settings
        // box by the characters at two of its corners, the instructions by their heading on row 2.
        if (s.row_text(4).find(" Main Menu ") != std::string::npos) {
            // Any recognised screen forgets an earlier blank one, so only a blank screen with
            // nothing recognised after it can reach finish.
            blank_pending_.clear();
            check_menu(s, gs);
        } else if (s.ch(15, 5) == 201 && s.ch(65, 17) == 188) {
            blank_pending_.clear();
            check_settings(s, gs);
        } else if (s.row_text(2).find("Game Instructions:") != std::string::npos) {
            blank_pending_.clear();
            ++coverage_.instructions;
        } else if (all_blank(s)) {
            // Shots still pending when the program ends show the cleared screen.
            blank_pending_ = s.name;
        } else {
            fail("a text screen the game never waits on: '" + s.row_text(1) + "'");
        }
    }

    static bool all_blank(const tp::replay::Shot& s)
    {
        // Screen coordinates run from 1: 25 rows of 80 columns.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (!blank_cell(s, c, r)) return false;
        return true;
    }

    void check_exit(const tp::replay::Shot& s)
    {
        ++coverage_.exits;
        blank_pending_.clear();
        if (s.graphics()) return fail("the program ended in graphics mode");
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (!blank_cell(s, c, r) || s.fg(c, r) != 7 || s.bg(c, r) != 0)
                    return fail("the console is not cleared to light grey on black at the end");
        if (s.screen.cursor_type != 2) fail("the cursor is not shown again at the end");
    }

    // The number after `label` on a text row; -1 when it is missing.
    static long number_after(const std::string& row, const char* label, std::size_t* end = nullptr)
    {
        const std::size_t at = row.find(label);
        if (at == std::string::npos) return -1;
        // first points just past the label, where the digits must start.
        const char* first = row.data() + at + std::char_traits<char>::length(label);
        const char* last = row.data() + row.size();
        // A digit is required right after the label, so a space or a minus sign there gives -1
        // even though from_chars would read a sign.
        if (first == last || *first < '0' || *first > '9') return -1;
        long v = 0;
        // from_chars stops at the first non-digit; a number too large for long gives an error and
        // so -1.
        const auto [stop, error] = std::from_chars(first, last, v);
        if (error != std::errc{}) return -1;
        // end is the string index just past the digits: for "Possible code combinations: 1296",
        // the digits start at 28 and end is 32.
        if (end != nullptr) *end = static_cast<std::size_t>(stop - row.data());
        return v;
    }

    void check_menu(const tp::replay::Shot& s, const GameState& gs)
    {
        ++coverage_.menus;
        const long p = number_after(s.row_text(16), "Number of code positions: ");
        const long c = number_after(s.row_text(17), "Number of code colors: ");
        const std::string dup_row = s.row_text(18);
        // Exactly one of the two answers must be found; yes == no covers both missing and both
        // present.
        const bool yes = dup_row.find("allowed? Yes ") != std::string::npos;
        const bool no = dup_row.find("allowed? No ") != std::string::npos;
        const long count = number_after(s.row_text(20), "Possible code combinations: ");
        const long level = number_after(s.row_text(21), "Difficulty level (1 - 32): ");
        if (p < 0 || c < 0 || yes == no || count < 0 || level < 0) return fail("the menu summary cannot be read");
        // These are the bounds of the reference table, so the counts() lookup below stays inside
        // it.
        if (p < 3 || p > 6 || c < 4 || c > 8)
            return fail("the menu shows settings out of range: " + settings(p, c, yes));
        if (!yes && p > c) return fail("the menu shows impossible settings: " + settings(p, c, yes));
        // For example 4 positions, 6 colours with repeats gives 6^4 = 1296 codes; without repeats
        // 6*5*4*3 = 360. The level is the count's rank among all distinct possible counts.
        const auto want = counts().count(static_cast<int>(p), static_cast<int>(c), yes);
        if (count != static_cast<long>(want) || level != counts().level(want))
            return fail("the menu shows " + std::to_string(count) + " codes, level " + std::to_string(level) + " for " +
                        settings(p, c, yes) + "; they are " + std::to_string(want) + ", level " +
                        std::to_string(counts().level(want)));
        // Checked last and without return, as no later check depends on it.
        if (p != gs.npegs || c != gs.ncolors || yes != gs.repeats)
            fail("the menu shows " + settings(p, c, yes) + " but the game holds " +
                 settings(gs.npegs, gs.ncolors, gs.repeats));
    }

    static std::string settings(long p, long c, bool repeats)
    {
        return std::to_string(p) + " positions, " + std::to_string(c) + " colours, repeats " + (repeats ? "yes" : "no");
    }

    void check_settings(const tp::replay::Shot& s, const GameState& gs)
    {
        ++coverage_.settings;
        // With the error box up none of the value rows are checked; the box must appear only for
        // settings possible() rejects.
        if (s.row_text(8).find("If colors are not duplicated") != std::string::npos) {
            ++coverage_.error_boxes;
            if (gs.possible())
                fail("the error box is up for possible settings: " + settings(gs.npegs, gs.ncolors, gs.repeats));
            return;
        }
        // Value slots in screen columns: the middle cell of each three-cell slot.
        struct Field {
            int row, first_col, lo, hi;
        };
        // Each field gives its row, the column of its lowest value, and its value range; on the
        // third row 0 is Y and 1 is N.
        static constexpr Field fields[3] = {{8, 48, 3, 6}, {9, 46, 4, 8}, {10, 54, 0, 1}};
        // Repeats allowed maps to 0, the Y slot.
        const int held[3] = {gs.npegs, gs.ncolors, gs.repeats ? 0 : 1};
        int editing = 0;
        for (int f = 0; f < 3; ++f) {
            int chosen = -1, how_many = 0;
            bool green = false;
            for (int v = fields[f].lo; v <= fields[f].hi; ++v) {
                // Slots lie three columns apart: on the colours row, value 6 sits at column 46 + 3
                // * (6 - 4) = 52.
                const int col = fields[f].first_col + 3 * (v - fields[f].lo);
                const char label = f == 2 ? (v == 0 ? 'Y' : 'N') : static_cast<char>('0' + v);
                if (s.ch(col, fields[f].row) != static_cast<unsigned char>(label))
                    return fail("the settings screen lost the label " + std::string(1, label));
                // A chosen value is drawn in colour 15; a green background (2) marks the value
                // under edit.
                if (s.fg(col, fields[f].row) == 15) {
                    chosen = v;
                    ++how_many;
                    // green comes from the last chosen cell, which is the only one once how_many
                    // is checked to be 1.
                    green = s.bg(col, fields[f].row) == 2;
                }
            }
            if (how_many != 1) return fail("a settings row shows " + std::to_string(how_many) + " chosen values");
            // A row under edit may show a value the game does not hold yet, so only rows not being
            // edited are compared with the game state.
            if (green) {
                ++editing;
            } else if (chosen != held[f]) {
                fail("the settings screen shows a value the game does not hold");
            }
        }
        if (editing > 1) fail("two settings are being edited at once");
        if (editing == 1) ++coverage_.pickers;
        // The hot letters P, C, D and M dim while a value is edited.
        static constexpr int hot[4][2] = {{36, 8}, {36, 9}, {21, 10}, {28, 12}};
        for (const auto& h : hot)
            if (s.fg(h[0], h[1]) != (editing == 1 ? 1 : 14))
                return fail(editing == 1 ? "a hot letter stays yellow while a value is edited"
                                         : "a hot letter is not yellow");

        std::size_t end = 0;
        const std::string count_row = s.row_text(14);
        const long count = number_after(count_row, "Possible code combinations: ", &end);
        const long level = number_after(s.row_text(15), "Difficulty level (1 - 32): ");
        if (count < 0 || level < 0) return fail("the settings screen's count cannot be read");
        // From the end of the count up to index 63, only spaces are allowed, catching digits of a
        // longer count drawn earlier and not overwritten.
        for (std::size_t i = end; i + 1 < 65; ++i)
            if (count_row[i] != ' ') return fail("digits of an older count are left beside the count");
        // Impossible settings must show 0 codes, and level(0) is 0.
        const long want = gs.possible() ? static_cast<long>(counts().count(gs.npegs, gs.ncolors, gs.repeats)) : 0;
        if (count != want || level != counts().level(static_cast<std::uint32_t>(want)))
            fail("the settings screen shows " + std::to_string(count) + " codes, level " + std::to_string(level) +
                 " for " + settings(gs.npegs, gs.ncolors, gs.repeats));
    }

    // ---- graphics screens

    void check_graphics(const tp::replay::Shot& s, const GameState& gs)
    {
        blank_pending_.clear();
        // The game must show page 1 whenever it waits for a key.
        if (s.screen.visual_page != 1) return fail("graphics page 0 on view while the game waits for a key");
        // A 0 pixel at (10, 200) means a title page; a board has the background colour there and
        // colour 1 at (320, 5).
        if (s.pixel(10, 200) == 0) {
            ++coverage_.titles;
            return;
        }
        if (s.pixel(10, 200) != BACK || s.pixel(320, 5) != 1) return fail("a graphics screen that is no board");
        check_board(s, gs);
    }

    void check_board(const tp::replay::Shot& s, const GameState& gs)
    {
        ++coverage_.boards;
        // Reset for each board; check_current_row sets it and check_cursor_and_holes reads it, so
        // the row scan must come first.
        won_ = false;
        const int P = gs.npegs;
        // These bounds also keep the hole and diamond positions and the code indices within what
        // the arrays hold.
        if (P < 3 || P > 6 || gs.ncolors < 4 || gs.ncolors > 8 || !gs.possible())
            return fail("a game with impossible settings: " + settings(gs.npegs, gs.ncolors, gs.repeats));
        if (gs.rownum < 1 || gs.rownum > 13) return fail("row number " + std::to_string(gs.rownum));
        for (int n = 1; n <= P; ++n) {
            if (!in_play(gs.code[n], gs.ncolors)) return fail("the secret code holds a colour not in play");
            for (int m = 1; m < n && !gs.repeats; ++m)
                if (gs.code[m] == gs.code[n]) return fail("the secret code repeats a colour it may not");
        }

        // Each hole is sampled at (+3, +3) from its centre, a point off both arms of the entry
        // cursor, so the cursor never hides a hole's colour.
        for (int r = 1; r <= 12; ++r) {
            int holes[6], diamonds[6];
            for (int n = 1; n <= P; ++n) holes[n - 1] = s.pixel(hole_x(P, n) + 3, row_y(r) + 3);
            for (int k = 0; k < P; ++k) {
                diamonds[k] = s.pixel(diamond_x(P, k), diamond_y(r, k));
                if (diamonds[k] != BLACK && diamonds[k] != WHITE && diamonds[k] != BACK) {
                    fail_row(r, "a diamond of colour " + std::to_string(diamonds[k]));
                    return;
                }
            }
            // Rows below the current one must be scored, the current one unscored or solved, and
            // rows above empty.
            if (r < gs.rownum) {
                if (!check_scored_row(r, holes, diamonds, gs)) return;
            } else if (r == gs.rownum) {
                if (!check_current_row(r, holes, diamonds, gs)) return;
            } else {
                for (int n = 0; n < P; ++n)
                    if (holes[n] != BACK || diamonds[n] != BACK) {
                        fail_row(r, "a row above the one being played is not empty");
                        return;
                    }
            }
        }
        // Reached only when every row passed; a failing board is not counted as a loss.
        if (gs.rownum == 13) ++coverage_.losses;
        // The finer hole and cursor check runs only on boards whose rows all passed.
        check_cursor_and_holes(s, gs);
    }

    // Every hole is one colour inside, but for the entry cursor: a light red
    // plus in one hole of the row being played, and nowhere once the game is over.
    void check_cursor_and_holes(const tp::replay::Shot& s, const GameState& gs)
    {
        const int P = gs.npegs;
        int cursors = 0;
        const bool over = gs.rownum == 13 || won_;
        for (int r = 1; r <= 12; ++r) {
            for (int n = 1; n <= P; ++n) {
                const int cx = hole_x(P, n), cy = row_y(r);
                const int colour = s.pixel(cx + 3, cy + 3);
                // A cursor is recognised by three of its pixels: the centre, the tip of the left
                // arm and the lower arm.
                const bool cursor =
                    s.pixel(cx, cy) == CURSOR && s.pixel(cx - 3, cy) == CURSOR && s.pixel(cx, cy + 3) == CURSOR;
                if (cursor) {
                    ++cursors;
                    if (r != gs.rownum || over) {
                        fail_row(r, "an entry cursor outside the row being played");
                        return;
                    }
                }
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -4; dx <= 4; ++dx) {
                        // Within the 9 by 7 box, a hole with a cursor must show cursor pixels on
                        // the plus arms up to three pixels from the centre, and every other pixel
                        // must match the sampled colour. For example (0, -3) is an arm pixel,
                        // while (4, 0) lies beyond the arm and must be the hole colour.
                        const bool arm = (dx == 0 && dy >= -3 && dy <= 3) || (dy == 0 && dx >= -3 && dx <= 3);
                        const int want = cursor && arm && dx * dx + dy * dy <= 9 ? CURSOR : colour;
                        if (s.pixel(cx + dx, cy + dy) != want) {
                            fail_row(r, "hole " + std::to_string(n) + " is not one colour inside (" +
                                            std::to_string(s.pixel(cx + dx, cy + dy)) + " at " + std::to_string(dx) +
                                            "," + std::to_string(dy) + ")");
                            return;
                        }
                    }
            }
        }
        // While play goes on there must be exactly one cursor; once over, any cursor already
        // failed above.
        if (!over && cursors != 1) fail("the row being played shows " + std::to_string(cursors) + " entry cursors");
        if (over) {
            // The message above the board, in light green.
            int green = 0;
            // Counts message pixels in the band y 27 to 35, x 80 to 559.
            for (int yy = 27; yy < 36; ++yy)
                for (int xx = 80; xx < 560; ++xx) green += s.pixel(xx, yy) == MESSAGE ? 1 : 0;
            if (green == 0) fail("a finished game shows no message");
        }
    }

    bool check_scored_row(int r, const int* holes, const int* diamonds, const GameState& gs)
    {
        ++coverage_.scored_rows;
        const int P = gs.npegs;
        for (int n = 0; n < P; ++n)
            if (!in_play(holes[n], gs.ncolors)) return fail_row(r, "a scored row holds a colour not in play");
        // code + 1 lines the 1-based code up with the 0-based holes.
        const Score want = reference_score(holes, gs.code + 1, P);
        // A fully black scored row means the game should have ended on that row.
        if (want.blacks == P) return fail_row(r, "a row that solved the code did not end the game");
        for (int k = 0; k < P; ++k) {
            // Blacks come first, then whites, then empties: 2 blacks and 1 white over 4 positions
            // expects BLACK BLACK WHITE BACK.
            const int expect = k < want.blacks ? BLACK : k < want.blacks + want.whites ? WHITE : BACK;
            if (diamonds[k] != expect)
                return fail_row(r, "diamonds " + pattern(diamonds, P) + " for " + std::to_string(want.blacks) +
                                       " black and " + std::to_string(want.whites) + " white (guess " +
                                       pattern(holes, P) + ", code " + pattern(gs.code + 1, P) + ")");
        }
        return true;
    }

    bool check_current_row(int r, const int* holes, const int* diamonds, const GameState& gs)
    {
        const int P = gs.npegs;
        // The current row is either not scored yet (all diamonds empty) or solved (all black); any
        // other mix fails.
        bool empty = true, black = true;
        for (int k = 0; k < P; ++k) {
            empty = empty && diamonds[k] == BACK;
            black = black && diamonds[k] == BLACK;
        }
        if (empty) {
            // Unscored holes may still be empty or hold any colour in play.
            for (int n = 0; n < P; ++n)
                if (holes[n] != BACK && !in_play(holes[n], gs.ncolors))
                    return fail_row(r, "a hole of the row being played holds a colour not in play");
            return true;
        }
        if (!black) return fail_row(r, "the row being played has diamonds " + pattern(diamonds, P));
        // Solved: the row blinks between the code and empty holes.
        ++coverage_.wins;
        won_ = true;
        // While blinking, every hole shows the code or every hole is empty; blank_phases counts
        // shots caught in the empty phase.
        bool code = true, blank = true;
        for (int n = 0; n < P; ++n) {
            code = code && holes[n] == gs.code[n + 1];
            blank = blank && holes[n] == BACK;
        }
        if (blank) ++coverage_.blank_phases;
        if (!code && !blank) return fail_row(r, "the solved row shows " + pattern(holes, P) + ", not the code");
        return true;
    }

    static std::string pattern(const int* v, int n)
    {
        std::string out;
        // Numbers joined by single spaces, so {1, 2, 3} becomes "1 2 3".
        for (int i = 0; i < n; ++i) out += (i ? " " : "") + std::to_string(v[i]);
        return out;
    }

    // Returns false so bool checks can return fail_row(...) directly.
    bool fail_row(int r, const std::string& what)
    {
        fail("row " + std::to_string(r) + ": " + what);
        return false;
    }
    void fail(const std::string& what) { fail_named(shot_ != nullptr ? shot_->name : std::string("?"), what); }
    // Used directly by finish, where no shot is set and fail would give "?".
    void fail_named(const std::string& name, const std::string& what)
    {
        violations_.push_back("shot " + name + ": " + what);
    }

    const tp::replay::Shot* shot_ = nullptr;
    bool won_ = false;  // the board being checked shows a solved row
    // Name of the latest all-blank text shot not followed by any other recognised screen; empty
    // otherwise.
    std::string blank_pending_;
    std::vector<std::string> violations_;
    Coverage coverage_;
};

}  // namespace soak
