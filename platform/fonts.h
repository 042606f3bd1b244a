// Glyphs drawn by this program's own hand: an 8x8 bitmap font for printable
// ASCII and a stroked font for the large letters.
#pragma once

#include <cstdint>

namespace tp {

// Rows top to bottom; bit 7 is the leftmost pixel. Codes outside 32-126 are blank.
extern const std::uint8_t font8x8[128][8];

}  // namespace tp
