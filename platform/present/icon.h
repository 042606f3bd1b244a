// The program's icon, drawn by our own code at any size: a corner of the
// board with three scored rows, the top one solved.
#pragma once

#include <cstdint>
#include <vector>

namespace tp::present {

// size x size pixels, rows from the top, each 0xAARRGGBB (straight alpha;
// transparent outside the board's rounded corners).
std::vector<std::uint32_t> draw_icon(int size);

// The sizes installed in the icon theme; the window uses ICON_WINDOW_SIZE.
inline constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
inline constexpr int ICON_WINDOW_SIZE = 64;
// The page's icons (its tab, its manifest): what a phone's home screen and an
// installed app's splash screen ask for.
inline constexpr int ICON_PAGE_SIZES[] = {192, 512};

}  // namespace tp::present
