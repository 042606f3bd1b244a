// Code page 437, the PC's character set: how a cell's character reads as
// Unicode, and which key code a character typed as text gives.
#pragma once

#include <string>

namespace tp {

// Unicode code point of a code page 437 character, for text shots.
char32_t cp437_to_unicode(unsigned char c);
// A cell's character as a person reads it, in UTF-8; NUL reads as a blank.
void append_cell_utf8(std::string& out, unsigned char c);
// A character typed as text, as the key code it gives; -1 for control
// characters (those come from key events) and for characters with no code.
int typed_key_code(char32_t c);

}  // namespace tp
