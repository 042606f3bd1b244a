// The PNG picture that goes with every shot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp::replay {

// Encodes 640x350 pictures of 0xRRGGBB pixels as 8-bit RGB PNG files. It
// keeps its buffers from one picture to the next: a replay takes hundreds of
// shots, and fresh buffers of that size cost more in page faults and
// clearing than the encoding itself.
class PngEncoder {
public:
    // The file's bytes stay valid until the next call; false with the encoder's message.
    bool encode(const std::uint32_t* pixels, std::string_view& png, std::string& error);

private:
    std::vector<unsigned char> rgb_;
    std::vector<unsigned char> out_;
};

}  // namespace tp::replay
