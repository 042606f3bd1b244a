// The PNG picture that goes with every shot.
#pragma once

#include <cstdint>
#include <string>

namespace tp::replay {

// A 640x350 picture of 0xRRGGBB pixels as the bytes of an 8-bit RGB PNG
// file; false with the encoder's message.
bool encode_png(const std::uint32_t* pixels, std::string& png, std::string& error);

}  // namespace tp::replay
