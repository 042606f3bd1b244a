// Random key scripts for the soak. The generator follows the game with a
// rough model of the screen the next key lands on, so that most keys mean
// something there; the rest are arbitrary codes, extended keys and waits
// around the half-second flash phases. The model cannot know when a row
// wins, so it now and then types a key sequence that brings the game back
// to the main menu from any screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/keys.h"
#include "platform/script/format.h"
#include "tests/board_reference.h"

namespace soak {

// splitmix64: small, fast, and the same on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

private:
    std::uint64_t state_;
};

struct GeneratedScript {
    std::string text;
    std::size_t codes = 0;     // key codes typed
    std::size_t enters = 0;    // codes 13 among them: each may end a row and start a flash
    std::int64_t wait_ms = 0;  // all @wait values added up
    std::size_t shots = 0;
    bool ends_with_exit = false;  // the model's last key is E on the main menu
};

struct GeneratorTuning {
    double shot_rate = 0.12;    // a @shot before a key
    double wait_rate = 0.06;    // a @wait before a key
    double noise_rate = 0.08;   // an arbitrary key in place of a meaningful one
    double exit_weight = 0.12;  // E among the main menu's commands (the others weigh 12 together)
};

class Generator {
public:
    Generator(std::uint64_t seed, GeneratorTuning tuning = {}) : rng_(seed), tuning_(tuning) {}

    GeneratedScript generate(std::size_t max_codes)
    {
        out_ = GeneratedScript{};
        out_.text = "# soak script\n";
        while (out_.codes < max_codes && screen_ != Screen::exited) step();
        out_.ends_with_exit = screen_ == Screen::exited;
        return std::move(out_);
    }

private:
    enum class Screen { title, menu, instructions1, instructions2, settings, picker, board, prompt, ending, exited };

    // ---- the model: what each code does, as far as the keys alone tell

    void feed(int code)
    {
        const int up = code >= 'a' && code <= 'z' ? code - 32 : code;
        switch (screen_) {
        case Screen::title:
            screen_ = Screen::menu;
            break;
        case Screen::menu:
            if (pending_scan_) {
                pending_scan_ = false;
            } else if (code == tp::KEY_EXTENDED) {
                pending_scan_ = true;
            } else if (up == 'I') {
                screen_ = Screen::instructions1;
            } else if (up == 'C') {
                screen_ = Screen::settings;
                error_box_ = false;
            } else if (up == 'S') {
                start_game();
            } else if (up == 'E') {
                screen_ = Screen::exited;
            }
            break;
        case Screen::instructions1:
            screen_ = Screen::instructions2;
            break;
        case Screen::instructions2:
            screen_ = Screen::menu;
            break;
        case Screen::settings:
            error_box_ = false;
            if (pending_scan_) {
                pending_scan_ = false;
            } else if (code == tp::KEY_EXTENDED) {
                pending_scan_ = true;
            } else if (up == 'P' || up == 'C' || up == 'D') {
                field_ = up == 'P' ? 0 : up == 'C' ? 1 : 2;
                value_ = field_ == 0 ? npegs_ : field_ == 1 ? ncolors_ : (repeats_ ? 0 : 1);
                screen_ = Screen::picker;
            } else if (up == 'M') {
                if (possible())
                    screen_ = Screen::menu;
                else
                    error_box_ = true;
            }
            break;
        case Screen::picker:
            picker(code, up);
            break;
        case Screen::board:
            board(code, up);
            break;
        case Screen::prompt:
            if (up == 'Y') {
                screen_ = Screen::menu;
            } else {
                screen_ = Screen::board;
                // The answer is an ordinary key of the row.
                board(code, up);
            }
            break;
        case Screen::ending:
            screen_ = Screen::menu;
            break;
        case Screen::exited:
            break;
        }
    }

    void picker(int code, int up)
    {
        const int lo = field_ == 0 ? 3 : field_ == 1 ? 4 : 0;
        const int hi = field_ == 0 ? 6 : field_ == 1 ? 8 : 1;
        int cmd = up;
        if (pending_scan_) {
            pending_scan_ = false;
            cmd = code;
            if (cmd == tp::SCAN_LEFT && value_ > lo) --value_;
            if (cmd == tp::SCAN_RIGHT && value_ < hi) ++value_;
            // A scan code of 13 reads as Enter at the top of the picker's loop.
            if (cmd != tp::KEY_ENTER) return;
        } else if (code == tp::KEY_EXTENDED) {
            pending_scan_ = true;
            return;
        }
        if (cmd == tp::KEY_ENTER) {
            if (field_ == 0) npegs_ = value_;
            if (field_ == 1) ncolors_ = value_;
            if (field_ == 2) repeats_ = value_ == 0;
            screen_ = Screen::settings;
            error_box_ = !possible();
            return;
        }
        if (field_ == 2) {
            if (cmd == 'Y') value_ = 0;
            if (cmd == 'N') value_ = 1;
        } else if (cmd - '0' >= lo && cmd - '0' <= hi) {
            value_ = cmd - '0';
        }
    }

    void board(int code, int up)
    {
        if (pending_scan_) {
            pending_scan_ = false;
            if (code == tp::SCAN_RIGHT && pos_ < npegs_) ++pos_;
            if (code == tp::SCAN_LEFT && pos_ > 1) --pos_;
            return;
        }
        if (code == tp::KEY_EXTENDED) {
            pending_scan_ = true;
            return;
        }
        if (code == tp::KEY_ESC) {
            screen_ = Screen::prompt;
            return;
        }
        if (code == tp::KEY_ENTER && filled_count() == npegs_) {
            // Scored; the model takes it for a miss (a win also ends the game).
            if (++row_ > 12) {
                screen_ = Screen::ending;
            } else {
                for (auto& f : filled_) f = 0;
                pos_ = 1;
            }
            return;
        }
        for (int s = 0; s < ncolors_; ++s)
            if (up == ref::LETTERS[s]) filled_[pos_] = s + 1;
    }

    void start_game()
    {
        screen_ = Screen::board;
        row_ = 1;
        pos_ = 1;
        for (auto& f : filled_) f = 0;
    }

    bool possible() const { return repeats_ || npegs_ <= ncolors_; }
    int filled_count() const
    {
        int n = 0;
        for (int i = 1; i <= npegs_; ++i) n += filled_[i] != 0 ? 1 : 0;
        return n;
    }

    // ---- writing the script

    void raw(int code)
    {
        out_.text += "<#" + std::to_string(code) + "> ";
        count(code);
    }

    // A printable key as itself where a word may hold it.
    void key(int code)
    {
        if (code > 32 && code < 127 && code != '<' && code != '@' && code != '#') {
            out_.text += static_cast<char>(code);
            out_.text += rng_.chance(0.1) ? "\n" : rng_.chance(0.2) ? "\t" : " ";
            count(code);
        } else if (code == tp::KEY_ENTER && rng_.chance(0.7)) {
            named(*tp::script::find_key_name("<ENTER>"));
        } else if (code == tp::KEY_ESC && rng_.chance(0.7)) {
            named(*tp::script::find_key_name("<ESC>"));
        } else {
            raw(code);
        }
    }

    void named(const tp::script::KeyName& k)
    {
        out_.text += k.name;
        out_.text += ' ';
        count(k.first);
        if (k.second >= 0) count(k.second);
    }

    // By name for the keys the game reads and a few it ignores; the rest as raw codes.
    void extended(int scan)
    {
        switch (scan) {
        case tp::SCAN_LEFT:
        case tp::SCAN_RIGHT:
        case tp::SCAN_UP:
        case tp::SCAN_DOWN:
        case tp::SCAN_DEL:
        case tp::SCAN_F1:
            named(*tp::script::find_extended_key(scan));
            return;
        default:
            raw(tp::KEY_EXTENDED);
            raw(scan);
        }
    }

    void count(int code)
    {
        ++out_.codes;
        if (code == tp::KEY_ENTER) ++out_.enters;
        feed(code);
    }

    void letter(char upper) { key(rng_.chance(0.5) ? upper : upper + 32); }

    // Directives that come before the next key.
    void directives(bool after_enter)
    {
        if (rng_.chance(after_enter ? 0.5 : tuning_.wait_rate)) {
            static constexpr int near_phase[] = {0, 1, 250, 499, 500, 501, 999, 1000, 1001, 1499, 1500, 2501};
            const int ms = rng_.chance(0.7) ? near_phase[rng_.below(12)] : rng_.below(3000);
            out_.text += "@wait " + std::to_string(ms) + " ";
            out_.wait_ms += ms;
        }
        // The key after an Enter is the one a win display waits for: worth a look.
        if (rng_.chance(after_enter ? 0.6 : tuning_.shot_rate)) {
            out_.text += "@shot s" + std::to_string(out_.codes) + " ";
            ++out_.shots;
        }
        if (rng_.chance(0.01)) out_.text += "# a note\n";
    }

    void noise()
    {
        switch (rng_.below(5)) {
        case 0:
            raw(rng_.below(256));
            break;
        case 1:
            extended(rng_.below(256));
            break;
        case 2:
            key(rng_.between(33, 126));
            break;
        case 3: {
            static constexpr std::string_view names[] = {"<SPACE>", "<TAB>", "<BKSP>", "<HOME>",  "<END>", "<PGUP>",
                                                         "<PGDN>",  "<INS>", "<F10>",  "<ENTER>", "<ESC>"};
            named(*tp::script::find_key_name(names[rng_.below(11)]));
            break;
        }
        default:
            key(tp::KEY_ENTER);
            break;
        }
    }

    // From any screen to the main menu: x takes a pending scan code or ends a
    // wait for any key, Esc y abandons a game, Enter closes a picker, d y
    // Enter makes any settings possible, and m leaves the settings screen.
    void resync()
    {
        out_.text += "x <ESC> y <ENTER> d y <ENTER> m ";
        out_.codes += 8;
        out_.enters += 2;
        screen_ = Screen::menu;
        pending_scan_ = false;
        if (rng_.chance(0.7)) {
            // And settings known again: small code spaces often, so rows win.
            const bool small = rng_.chance(0.6);
            const int p = small ? 3 : rng_.between(3, 6);
            const int c = small ? 4 : rng_.between(4, 8);
            const bool rep = small ? rng_.chance(0.5) : (p > c || rng_.chance(0.6));
            out_.text += "c p " + std::to_string(p) + " <ENTER> c " + std::to_string(c) + " <ENTER> d " +
                         (rep ? "y" : "n") + " <ENTER> m";
            out_.codes += 11;
            out_.enters += 3;
            npegs_ = p;
            ncolors_ = c;
            repeats_ = rep;
        }
        out_.text += "\n";
    }

    void step()
    {
        const bool after_enter = last_was_enter_;
        const std::size_t before = out_.enters;
        directives(after_enter);
        if (rng_.chance(tuning_.noise_rate)) {
            noise();
        } else {
            meaningful();
        }
        last_was_enter_ = out_.enters != before;
    }

    void meaningful()
    {
        switch (screen_) {
        case Screen::title:
        case Screen::instructions1:
        case Screen::instructions2:
            any_key();
            break;
        case Screen::ending:
            // The key that leaves the message, then back to a known screen.
            any_key();
            resync();
            return;
        case Screen::menu: {
            const double r = rng_.next() % 10000 / 10000.0 * (12 + tuning_.exit_weight);
            if (r < 2)
                letter('I');
            else if (r < 5)
                letter('C');
            else if (r < 12)
                letter('S');
            else
                letter('E');
            break;
        }
        case Screen::settings:
            if (error_box_ && rng_.chance(0.3)) {
                any_key();
            } else {
                letter("PCDMM"[rng_.below(5)]);
            }
            break;
        case Screen::picker: {
            const int r = rng_.below(12);
            if (r < 3)
                extended(r == 0 ? tp::SCAN_LEFT : tp::SCAN_RIGHT);
            else if (r < 6)
                key(field_ == 0   ? (rng_.chance(0.5) ? '3' : '0' + rng_.below(10))
                    : field_ == 1 ? (rng_.chance(0.5) ? '4' : '0' + rng_.below(10))
                                  : '0' + rng_.below(10));
            else if (r < 8)
                letter(rng_.chance(0.5) ? 'Y' : 'N');
            else
                key(tp::KEY_ENTER);
            break;
        }
        case Screen::board:
            board_key();
            break;
        case Screen::prompt: {
            const int r = rng_.below(10);
            if (r < 3)
                letter('Y');
            else if (r < 6)
                letter('N');
            else
                board_key();
            break;
        }
        case Screen::exited:
            break;
        }
        if (screen_ != Screen::exited && rng_.chance(0.002)) resync();
    }

    void board_key()
    {
        if (filled_count() == npegs_ && rng_.chance(0.5)) {
            key(tp::KEY_ENTER);
            return;
        }
        const int r = rng_.below(40);
        if (r < 22)
            colour_key();
        else if (r < 36)
            extended(rng_.chance(0.6) ? tp::SCAN_RIGHT : tp::SCAN_LEFT);
        else if (r < 37)
            extended(rng_.chance(0.5) ? tp::SCAN_UP : tp::SCAN_DOWN);
        else if (r < 39)
            key(tp::KEY_ENTER);
        else if (rng_.chance(0.5))
            key(tp::KEY_ESC);
        else
            colour_key();
    }

    // Mostly colours in play; without repeats mostly one the row lacks, so
    // that small code spaces get solved now and then.
    void colour_key()
    {
        int slot = rng_.below(rng_.chance(0.9) ? ncolors_ : 8);
        if (!repeats_ && slot < ncolors_ && rng_.chance(0.8)) {
            for (int tries = 0; tries < 16 && used_elsewhere(slot); ++tries) slot = rng_.below(ncolors_);
        }
        letter(ref::LETTERS[slot]);
    }

    bool used_elsewhere(int slot) const
    {
        for (int n = 1; n <= npegs_; ++n)
            if (n != pos_ && filled_[n] == slot + 1) return true;
        return false;
    }

    void any_key()
    {
        switch (rng_.below(4)) {
        case 0:
            key(rng_.between(33, 126));
            break;
        case 1:
            key(tp::KEY_ENTER);
            break;
        case 2:
            key(tp::KEY_ESC);
            break;
        default:
            extended(rng_.chance(0.5) ? tp::SCAN_LEFT : tp::SCAN_DEL);
            break;
        }
    }

    Rng rng_;
    GeneratorTuning tuning_;
    GeneratedScript out_;
    Screen screen_ = Screen::title;
    bool pending_scan_ = false;
    bool error_box_ = false;
    bool last_was_enter_ = false;
    int npegs_ = 4, ncolors_ = 6;
    bool repeats_ = true;
    int field_ = 0, value_ = 0;
    int row_ = 1, pos_ = 1;
    int filled_[7] = {};  // the slot painted into each hole, plus 1; 0 when empty
};

}  // namespace soak
