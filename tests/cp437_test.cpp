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

}  // namespace
