// Shows the 640x350 picture the way a monitor did: stretched to 4:3,
// letter-boxed in whatever the window measures, and sharp at any size.
#pragma once

#include <cstdint>
#include <vector>

namespace tp::sdl {

struct Box {
    int x, y, w, h;
};

// The largest 4:3 box centred in a w x h area.
Box fit_4_3(int w, int h);

// A window size that is comfortable on a screen whose usable area is
// usable_w x usable_h: the largest 320x240 step within 80% of it, at least
// 640x480. Shared with the minimal start-up program so both open alike.
inline void opening_size(int usable_w, int usable_h, int& w, int& h)
{
    int k = usable_w * 8 / 10 / 320;
    const int ky = usable_h * 8 / 10 / 240;
    if (ky < k) k = ky;
    if (k < 2) k = 2;
    w = 320 * k;
    h = 240 * k;
}

// Sharp bilinear: each source pixel becomes a block of whole output pixels,
// and only the one output pixel that straddles two blocks is blended. At an
// exact multiple it is a plain pixel copy.
class SharpScaler {
public:
    static constexpr int SRC_W = 640;
    static constexpr int SRC_H = 350;

    // Output size; tables are rebuilt only when it changes.
    void set_target(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    const Box& box() const { return box_; }

    // src: 640x350 0xRRGGBB. dst: w x h 32-bit 0xAARRGGBB (alpha opaque),
    // rows pitch bytes apart; the border around the box is painted black.
    void scale(const std::uint32_t* src, void* dst, int pitch);

private:
    struct Tap {
        std::uint16_t index;   // first source pixel
        std::uint16_t next;    // the one after it, or itself at the edge
        std::uint16_t weight;  // share of the next one, 0..255
    };
    static std::vector<Tap> taps(int n_in, int n_out);
    const std::uint32_t* source_row(const std::uint32_t* src, int index);

    int w_ = 0, h_ = 0;
    Box box_{0, 0, 0, 0};
    std::vector<Tap> cols_, rows_;
    // Two horizontally scaled source rows: output rows come in order, so
    // each source row is widened once per frame.
    std::vector<std::uint32_t> cache_[2];
    int cached_[2] = {-1, -1};
    int next_slot_ = 0;
};

}  // namespace tp::sdl
