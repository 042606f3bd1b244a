// The manual TINTPUZL.DOC: its table of settings comes from the game's own
// count and level, and it reads on an 80-column screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/rules.h"
#include "tests/file_support.h"

namespace {

// The manual's table for one duplication setting, written from the code.
std::string settings_table(bool dup)
{
    char cell[32];
    // The table's first line, a blank line, and then the header label.
    std::string t = std::string("   Duplication of colors allowed: ") + (dup ? "Y" : "N") + "\n\n   Positions";
    for (int c = 4; c <= 8; ++c) {
        // Each header cell is 2 spaces plus the label right-aligned in 11 columns, for example "
        // " + "   4 colors".
        std::snprintf(cell, sizeof cell, "  %11s", (std::to_string(c) + " colors").c_str());
        t += cell;
    }
    t += "\n   ---------";
    for (int c = 4; c <= 8; ++c) t += "  -----------";
    t += "\n";
    for (int p = 3; p <= 6; ++p) {
        // Row label of 12 characters, for example "       3    " when there are 3 positions.
        std::snprintf(cell, sizeof cell, "   %5d    ", p);
        t += cell;
        for (int c = 4; c <= 8; ++c) {
            // Sets the game's globals for this cell so getcombinations and getlevel work on this
            // position and colour count; they keep the last cell's values afterwards.
            tp::npegs = static_cast<std::int16_t>(p);
            tp::ncolors = static_cast<std::int16_t>(c);
            tp::duplicate_colors = dup ? tp::TRUE : tp::FALSE;
            const std::uint32_t n = tp::getcombinations();
            // A count of 0 is written as "impossible", left-aligned in 11 columns; any other count
            // is written as count / level.
            if (n == 0)
                std::snprintf(cell, sizeof cell, "  %-11s", "impossible");
            else
                std::snprintf(cell, sizeof cell, "  %6u / %2d", static_cast<unsigned>(n), tp::getlevel(n));
            t += cell;
        }
        while (t.back() == ' ') t.pop_back();
        t += "\n";
    }
    return t;
}

TEST(Manual, SettingsTablesAreTheGamesCountsAndLevels)
{
    const std::string manual = filetest::read_source("TINTPUZL.DOC");
    ASSERT_FALSE(manual.empty()) << "no TINTPUZL.DOC in " TINT_SOURCE_DIR;
    for (const bool dup : {true, false}) {
        const std::string table = settings_table(dup);
        // The table must appear in the manual exactly as written, spaces and line breaks included.
        EXPECT_NE(manual.find(table), std::string::npos) << "the manual should hold this table:\n" << table;
    }
    // Needed because settings_table leaves npegs, ncolors and duplicate_colors set to the last
    // cell's values.
    tp::reset_state();
}

TEST(Manual, PlainTextWithinEightyColumns)
{
    const std::string manual = filetest::read_source("TINTPUZL.DOC");
    int line = 1;
    std::size_t start = 0;
    // Runs one step past the end so the last line is measured even when the file has no final
    // newline.
    for (std::size_t i = 0; i <= manual.size(); ++i) {
        if (i < manual.size() && manual[i] != '\n') {
            const unsigned char c = static_cast<unsigned char>(manual[i]);
            // Only printable ASCII 32..126 is allowed, so a tab or a carriage return fails the
            // check.
            EXPECT_TRUE(c >= 32 && c < 127) << "line " << line << ": character " << int(c);
            continue;
        }
        // i - start is the line's length without its newline; 79 is the most allowed.
        EXPECT_LE(i - start, 79u) << "line " << line;
        start = i + 1;
        ++line;
    }
}

}  // namespace
