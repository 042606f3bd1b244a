// The secret code: the generator's range, the settings it respects, and its
// dependence on the clock second alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/rules.h"
#include "platform/console.h"
#include "tests/board_support.h"

namespace {

using namespace boardtest;

class Code : public ::testing::Test {
protected:
    tp::testing::InstalledQueue clock;
    void SetUp() override
    {
        tp::reset_machine();
        tp::reset_state();
    }

    std::string pick(Settings s, long second)
    {
        tp::npegs = static_cast<std::int16_t>(s.npegs);
        tp::ncolors = static_cast<std::int16_t>(s.ncolors);
        tp::duplicate_colors = s.dup ? tp::TRUE : tp::FALSE;
        clock.seconds = second;
        tp::selectcode();
        std::string letters;
        for (int n = 1; n <= s.npegs; ++n) letters += letter_of(tp::code[n]);
        return letters;
    }
};

TEST_F(Code, RandomScalesTheFullProductWithoutOverflow)
{
    for (unsigned seed : {1u, 77u, 40000u, 65535u}) {
        for (std::int16_t num : {4, 5, 7, 8, 1000}) {
            tp::srand(seed);
            const long r = tp::rand();
            tp::srand(seed);
            EXPECT_EQ(tp::random(num), r * num / 32768) << "seed " << seed << ", num " << num;
        }
    }
}

TEST_F(Code, SeededFromTheLowSixteenBitsOfTheClock)
{
    // Seconds 65536 apart give the same seed, hence the same code.
    const Settings s{6, 8, true};
    EXPECT_EQ(pick(s, 1000000000), pick(s, 1000000000 + 65536));
    EXPECT_EQ(pick(s, 1000000000), pick(s, 1000000000));
    std::set<std::string> codes;
    for (long t = 0; t < 20; ++t) codes.insert(pick(s, 1000000000 + t));
    EXPECT_GT(codes.size(), 15u) << "the code hardly changes with the second";
}

TEST_F(Code, RespectsTheSettings)
{
    const Settings table[] = {{6, 4, true}, {6, 6, false}, {5, 8, false}, {3, 7, true}, {4, 8, true}};
    for (const Settings& s : table) {
        SCOPED_TRACE(std::to_string(s.npegs) + " positions, " + std::to_string(s.ncolors) + " colours" +
                     (s.dup ? "" : ", no repeats"));
        const std::string in_play = std::string(LETTERS).substr(0, s.ncolors);
        std::set<char> seen;
        for (long t = 0; t < 300; ++t) {
            const std::string code = pick(s, 1000000000 + t);
            ASSERT_EQ(code.size(), static_cast<std::size_t>(s.npegs));
            for (char c : code) ASSERT_NE(in_play.find(c), std::string::npos) << code;
            if (!s.dup) {
                ASSERT_EQ(std::set<char>(code.begin(), code.end()).size(), code.size()) << code;
            }
            seen.insert(code.begin(), code.end());
        }
        // Every colour in play turns up, the last slot included.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(s.ncolors));
    }
}

}  // namespace
