// Turns what is on view into pixels a person sees: 640x350, 0xRRGGBB.
// Text mode uses 8x14 character cells, so both modes give the same size.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace tp {

extern const std::uint32_t ega_palette[16];  // 0xRRGGBB

// The whole picture on view (graphics page or text screen).
void render_display(const Display& d, std::uint32_t* out);
void render_text(const Display& d, std::uint32_t* out);

}  // namespace tp
