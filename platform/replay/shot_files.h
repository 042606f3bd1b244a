// The files a shot leaves in the shots folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace tp::replay {

// Creates the folder and its parents when missing; false with a message if it cannot.
bool make_folder(const std::string& dir, std::string& error);

// Writes NAME.txt and NAME.attr (text on view) or NAME.pgm, NAME.p0.pgm and
// NAME.p1.pgm (graphics on view), and NAME.png, removing the other mode's files
// left by an earlier shot of the same name. NAME must be a valid shot name.
bool write_shot_files(const std::string& dir, const std::string& name, const Display& d, std::string& error);

// The text screen as 25 lines of 80 characters in UTF-8, each ending "\n".
std::string text_shot(const Display& d);
// 25 lines of 160 lower-case hex digits, background then foreground per cell.
std::string attr_shot(const Display& d);
// A graphics page as a binary PGM with colour numbers 0 to 15.
std::string pgm_shot(const unsigned char* page);

// A 640x350 picture of 0xRRGGBB pixels as an 8-bit RGB PNG file.
bool write_png(const std::string& path, const std::uint32_t* pixels, std::string& error);

}  // namespace tp::replay
