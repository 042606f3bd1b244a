// Code page 437: cells read as Unicode in text shots, characters typed as
// text become the key codes a PC keyboard gives.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace {

TEST(CodePage437, CellsReadAsUnicode)
{
    const std::pair<int, char32_t> samples[] = {
        {'A', U'A'},      {' ', U' '},      {'~', U'~'},      {1, U'\u263A'},   {127, U'\u2302'}, {128, U'\u00C7'},
        {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'},
        {219, U'\u2588'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& [code, uni] : samples)
        EXPECT_EQ(tp::cp437_to_unicode(static_cast<unsigned char>(code)), uni) << code;
    // Every code has its own character.
    std::set<char32_t> all;
    for (int c = 0; c < 256; ++c) all.insert(tp::cp437_to_unicode(static_cast<unsigned char>(c)));
    EXPECT_EQ(all.size(), 256u);
}

TEST(CodePage437, CellsInUtf8)
{
    const std::pair<int, const char*> samples[] = {
        {0, " "}, {'k', "k"}, {130, "\u00E9"}, {201, "\u2554"}, {1, "\u263A"},
    };
    for (const auto& [code, utf8] : samples) {
        std::string out = "x";
        tp::append_cell_utf8(out, static_cast<unsigned char>(code));
        EXPECT_EQ(out, std::string("x") + utf8) << code;
    }
}

TEST(CodePage437, TypedCharacters)
{
    // Control characters, and the control codes' glyphs, come from keys only.
    const std::pair<char32_t, int> samples[] = {
        {U'k', 'k'},      {U' ', 32},      {U'~', 126},         {U'\u00E9', 130}, {U'\u2554', 201},
        {U'\u00A0', 255}, {U'\u20AC', -1}, {U'\U0001F600', -1}, {U'\r', -1},      {U'\t', -1},
        {U'\x1B', -1},    {U'\x7F', -1},   {U'\u263A', -1},
    };
    for (const auto& [typed, code] : samples)
        EXPECT_EQ(tp::typed_key_code(typed), code) << std::hex << static_cast<unsigned long>(typed);
    // Every character of the upper half types as its own code.
    for (int b = 128; b < 256; ++b)
        EXPECT_EQ(tp::typed_key_code(tp::cp437_to_unicode(static_cast<unsigned char>(b))), b);
}

TEST(CodePage437, CharactersWithoutACodeTypeTheUsKeyAtTheirPlace)
{
    // SDL's scan codes are the USB usages; Windows gives the PC scan code.
    constexpr int usb_s = 0x16, usb_digit3 = 0x20, usb_quote = 0x34, usb_minus = 0x2D, usb_keypad_1 = 0x59;
    constexpr int scan_s = 0x1F, scan_q = 0x10;
    const auto usb = [](int at, bool shift = false, bool caps = false) { return tp::KeyPlace{at, -1, shift, caps}; };
    const struct {
        const char* what;
        char32_t typed;
        tp::KeyPlace at;
        int code;
    } cases[] = {
        {"Cyrillic letter at S", U'ы', usb(usb_s), 's'},
        {"with Shift", U'Ы', usb(usb_s, true), 'S'},
        {"with Caps Lock", U'Ы', usb(usb_s, false, true), 'S'},
        {"with Shift and Caps Lock", U'ы', usb(usb_s, true, true), 's'},
        {"at S by its PC scan code", U'ы', {-1, scan_s}, 's'},
        {"at Q by its PC scan code", U'й', {-1, scan_q}, 'q'},
        {"at 3: Caps Lock makes no capital of a digit", U'№', usb(usb_digit3, false, true), '3'},
        {"at 3 with Shift", U'№', usb(usb_digit3, true), '#'},
        {"Greek letter with no code at S", U'ς', usb(usb_s), 's'},
        // Characters with a code are the layout's, wherever they are typed.
        {"German a-umlaut", U'ä', usb(usb_quote), 132},
        {"French e-acute", U'é', usb(0x1F), 130},
        {"German sharp s", U'ß', usb(usb_minus), 225},
        {"Greek alpha has a code", U'α', usb(0x04), 224},
        {"a Latin letter at another key", U'z', usb(0x1C), 'z'},
        // Nothing to stand in for it.
        {"no place known", U'ы', {}, -1},
        {"a key US keyboards type no character with", U'ы', usb(usb_keypad_1), -1},
        {"a PC scan code of no typing key", U'ы', {-1, 0x47}, -1},
        {"a control character", U'', {-1, scan_s}, -1},
        {"a C1 control character", U'', usb(usb_s), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(tp::typed_key_code(c.typed, c.at), c.code) << c.what;
}

TEST(CodePage437, UsKeysByThePagesNames)
{
    // Each of the page's names (KeyboardEvent.code) stands for the place
    // whose US character it names.
    std::set<std::string> names;
    int letters = 0, digits = 0, i = 0;
    for (const char* name; (name = tp::us_key_name(i)) != nullptr; ++i) {
        const std::string n = name;
        names.insert(n);
        const tp::KeyPlace at{tp::us_key_usb(i)};
        const int typed = tp::typed_key_code(U'\u044B', at);
        if (n.size() == 4 && n.starts_with("Key")) {
            ++letters;
            EXPECT_EQ(typed, n[3] - 'A' + 'a') << n;
            EXPECT_EQ(tp::typed_key_code(U'\u044B', {at.usb, -1, true}), n[3]) << n;
        } else if (n.size() == 6 && n.starts_with("Digit")) {
            ++digits;
            EXPECT_EQ(typed, n[5]) << n;
        } else {
            EXPECT_GT(typed, ' ') << n;
        }
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(i)) << "each place has a name of its own";
    EXPECT_EQ(letters, 26);
    EXPECT_EQ(digits, 10);
    EXPECT_EQ(tp::us_key_name(i), nullptr);
    EXPECT_EQ(tp::us_key_usb(i), -1);
}

}  // namespace
