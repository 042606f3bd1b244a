// Test-side answers worked out a different way from the game's own code:
// counts by enumerating every code, levels by ranking the counts, scores by
// counting colours; the picture's colours and positions come with them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/board_reference.h"

namespace soak {

using namespace ref;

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

}  // namespace soak
