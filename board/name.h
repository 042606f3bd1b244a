// The game's name as eleven letters in fixed colours: a word on the title
// page, a column beside the board.
#pragma once

namespace tp {

struct NameLetter {
    const char* letter;
    int color;
};

// clang-format off
inline constexpr NameLetter name_letters[11] = {
    {"T", 0}, {"I", 4}, {"N", 2},  {"T", 15}, {"P", 9},  {"U", 14},
    {"Z", 5}, {"Z", 9}, {"L", 1},  {"E", 13}, {"R", 10},
};
// clang-format on

}  // namespace tp
