// The game's name as eleven letters in fixed colours: a word on the title
// page, a column beside the board.
#pragma once

#include "platform/colors.h"

namespace tp {

struct NameLetter {
    const char* letter;
    int color;
};

// clang-format off
inline constexpr NameLetter name_letters[11] = {
    {"T", BLACK},     {"I", RED},          {"N", GREEN},      {"T", WHITE},
    {"P", LIGHTBLUE}, {"U", YELLOW},       {"Z", MAGENTA},    {"Z", LIGHTBLUE},
    {"L", BLUE},      {"E", LIGHTMAGENTA}, {"R", LIGHTGREEN},
};
// clang-format on

}  // namespace tp
