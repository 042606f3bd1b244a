// Turns what is on view into pixels a person sees: 640x350, 0xRRGGBB.
// Text mode uses 8x14 character cells, so both modes give the same size.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/palette.h"

namespace tp {

// The whole picture on view (graphics page or text screen), in the colours of `palette`.
void render_display(const Display& d, std::uint32_t* out, const Palette& palette = game_palette);
void render_text(const Display& d, std::uint32_t* out, const Palette& palette = game_palette);

}  // namespace tp
