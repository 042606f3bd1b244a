// Turns what is on view into pixels a person sees: 640x350, 0xRRGGBB.
// Text mode uses 8x14 character cells, so both modes give the same size.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace tp {

extern const std::uint32_t ega_palette[16];  // 0xRRGGBB

// The whole picture on view (graphics page or text screen).
void render_display(const Display& d, std::uint32_t* out);
void render_text(const Display& d, std::uint32_t* out);

// Unicode code point of a code page 437 character, for text shots.
char32_t cp437_to_unicode(unsigned char c);
// Code page 437 byte for a Unicode code point, or -1 when it has none.
int unicode_to_cp437(char32_t c);
// A character typed as text, as the key code it gives; -1 for control
// characters (those come from key events) and for characters with no code.
int typed_key_code(char32_t c);
// A cell's character as a person reads it, in UTF-8; NUL reads as a blank.
void append_cell_utf8(std::string& out, unsigned char c);

}  // namespace tp
