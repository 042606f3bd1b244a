// Test-side answers worked out a different way from the game's own code:
// counts by enumerating every code, levels by ranking the counts, scores by
// counting colours, and the board positions of the 640x350 picture.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace soak {

// The eight code colours in slot order, as display colours.
constexpr std::array<int, 8> slot_colours = {0, 1, 2, 14, 4, 15, 5, 3};
constexpr int backcolour = 7;

inline bool in_play(int colour, int ncolors)
{
    for (int s = 0; s < ncolors; ++s)
        if (slot_colours[s] == colour) return true;
    return false;
}

// Every code of `pegs` positions over `colours` colours, counted one by one.
inline std::uint32_t enumerated_count(int pegs, int colours, bool repeats)
{
    std::uint32_t total = 0;
    std::array<int, 6> digit{};
    for (;;) {
        bool distinct = true;
        for (int i = 0; i < pegs && distinct; ++i)
            for (int j = i + 1; j < pegs; ++j)
                if (digit[i] == digit[j]) distinct = false;
        if (repeats || distinct) ++total;
        int i = 0;
        while (i < pegs && ++digit[i] == colours) digit[i++] = 0;
        if (i == pegs) return total;
    }
}

class Counts {
public:
    Counts()
    {
        std::vector<std::uint32_t> seen;
        for (int p = 3; p <= 6; ++p)
            for (int c = 4; c <= 8; ++c)
                for (int r = 0; r <= 1; ++r) {
                    const std::uint32_t n = enumerated_count(p, c, r == 1);
                    count_[p][c][r] = n;
                    if (n != 0) seen.push_back(n);
                }
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        ranked_ = seen;
    }

    std::uint32_t count(int pegs, int colours, bool repeats) const { return count_[pegs][colours][repeats ? 1 : 0]; }

    // 0 for the count of an impossible setting, 1 to 32 by rank, -1 for a count no setting has.
    int level(std::uint32_t n) const
    {
        if (n == 0) return 0;
        const auto it = std::lower_bound(ranked_.begin(), ranked_.end(), n);
        if (it == ranked_.end() || *it != n) return -1;
        return static_cast<int>(it - ranked_.begin()) + 1;
    }

    std::size_t distinct_counts() const { return ranked_.size(); }

private:
    std::uint32_t count_[7][9][2] = {};
    std::vector<std::uint32_t> ranked_;
};

inline const Counts& counts()
{
    static const Counts table;
    return table;
}

struct Score {
    int blacks = 0;
    int whites = 0;
};

// Blacks by position; whites as the colours the two have in common, less the blacks.
inline Score reference_score(const int* guess, const int* code, int pegs)
{
    Score s;
    std::array<int, 16> in_guess{};
    std::array<int, 16> in_code{};
    for (int i = 0; i < pegs; ++i) {
        if (guess[i] == code[i]) ++s.blacks;
        if (guess[i] >= 0 && guess[i] < 16) ++in_guess[guess[i]];
        if (code[i] >= 0 && code[i] < 16) ++in_code[code[i]];
    }
    int common = 0;
    for (int c = 0; c < 16; ++c) common += std::min(in_guess[c], in_code[c]);
    s.whites = common - s.blacks;
    return s;
}

// Board positions at 640x350: the left hole and the row centres.
inline int hole_x(int pegs, int n)
{
    constexpr int first[7] = {0, 0, 0, 272, 257, 242, 227};
    return first[pegs] + 31 * (n - 1);
}
inline int row_y(int row) { return 315 - 23 * (row - 1); }

// Diamond k of a row fills column k / 2, lower (5 below the row) when k is even.
inline int diamond_x(int pegs, int k) { return hole_x(pegs, pegs) + 31 + (k / 2) * 31 / 3; }
inline int diamond_y(int row, int k) { return k % 2 == 0 ? row_y(row) + 5 : row_y(row) - 5; }

}  // namespace soak
