// The secret code: the generator's range, the settings it respects, and its
// dependence on the clock second alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/rules.h"
#include "platform/runtime.h"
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
    // The first draw after each seed, truncated: the products for 1000 and
    // 32767 need more than 16 bits, and 513.85 must not round up.
    const std::int16_t nums[6] = {4, 5, 7, 8, 1000, 32767};
    const struct {
        unsigned seed;
        std::int16_t expected[6];
    } table[] = {
        {1, {2, 2, 3, 4, 513, 16837}},
        {77, {2, 2, 3, 4, 567, 18596}},
        {40000, {2, 2, 4, 4, 573, 18781}},
        {65535, {0, 0, 0, 0, 98, 3237}},
    };
    for (const auto& row : table) {
        for (int i = 0; i < 6; ++i) {
            tp::crt::srand(row.seed);
            EXPECT_EQ(tp::random(nums[i]), row.expected[i]) << "seed " << row.seed << ", num " << nums[i];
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
