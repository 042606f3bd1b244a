// Shows the 640x350 picture the way a monitor did: stretched to 4:3,
// letter-boxed in whatever the window measures, and sharp at any size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tp::present {

struct Box {
    int x, y, w, h;
};

// The largest 4:3 box centred in a w x h area.
Box fit_4_3(int w, int h);

// Where the window opens on a screen whose usable area is `usable`: the
// largest 320x240 step within 80% of it, at least 640x480, but never larger
// than the area itself down to the picture's own 640x350 pixels; centred on
// the area, or at its corner when it is smaller still. Shared with the
// minimal start-up program so both open alike.
inline Box opening_window(const Box& usable)
{
    int k = usable.w * 8 / 10 / 320;
    const int ky = usable.h * 8 / 10 / 240;
    if (ky < k) k = ky;
    if (k < 2) k = 2;
    const int w = std::min(320 * k, std::max(usable.w, 640));
    const int h = std::min(240 * k, std::max(usable.h, 350));
    return {usable.x + std::max(0, (usable.w - w) / 2), usable.y + std::max(0, (usable.h - h) / 2), w, h};
}

// The smallest the window may be made: the picture's 1x box, where its
// text can still be read, unless the usable area is smaller still.
inline Box smallest_window(const Box& usable)
{
    return {0, 0, std::min(640, usable.w), std::min(480, usable.h)};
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

}  // namespace tp::present
