/*
 * Scales the 640x350 picture into a centred 4:3 box and paints the rest of the window opaque
 * black. set_target computes the box with fit_4_3 and builds taps for columns and rows, each a
 * source index, its neighbour and a 0..255 weight. scale walks output rows in order, widening each
 * source row once through the two-slot cache in source_row, then blends two widened rows or copies
 * one when the weight is 0. scale does nothing until set_target has given a size above 0.
 */
#include "platform/present/scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tp::present {

namespace {

// Opaque black: fills the border and sets alpha on each scaled pixel.
constexpr std::uint32_t OPAQUE = 0xFF000000u;

// Red and blue share one multiply, as each channel's product stays within its own 16-bit lane;
// green goes alone. Alpha is dropped, so the caller ors OPAQUE back in.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((a & 0x00FF00u) * iw + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return rb | g;
}

// Byte by byte in 16-bit arithmetic, which vectorises on any x86-64;
// opaque inputs give opaque outputs (255 * 256 >> 8).
void blend_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int n, unsigned w)
{
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    auto* po = reinterpret_cast<std::uint8_t*>(out);
    const auto wb = static_cast<std::uint16_t>(w);
    const auto wa = static_cast<std::uint16_t>(256 - w);
    // Weights reaching here are 1..255, so each sum is at most 255*256 and fits 16 bits.
    for (int i = 0; i < n * 4; ++i)
        po[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(pa[i] * wa + pb[i] * wb) >> 8);
}

}  // namespace

Box fit_4_3(int w, int h)
{
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    Box b{0, 0, w, h};
    // Products are taken in long so large sizes cannot overflow. At 4:3 or wider the height fills:
    // 1920x1080 gives a 1440x1080 box at x=240, y=0; otherwise the width fills.
    if (static_cast<long>(w) * 3 >= static_cast<long>(h) * 4)
        b.w = static_cast<int>(static_cast<long>(h) * 4 / 3);
    else
        b.h = static_cast<int>(static_cast<long>(w) * 3 / 4);
    // A very thin area still gets a box of at least 1 pixel each way.
    if (b.w < 1) b.w = 1;
    if (b.h < 1) b.h = 1;
    b.x = (w - b.w) / 2;
    b.y = (h - b.h) / 2;
    return b;
}

std::vector<SharpScaler::Tap> SharpScaler::taps(int n_in, int n_out)
{
    std::vector<Tap> t(static_cast<std::size_t>(n_out));
    const double s = static_cast<double>(n_out) / n_in;  // output pixels per source pixel
    for (int o = 0; o < n_out; ++o) {
        // u is the source coordinate of the output pixel's centre. Enlarging 350 to 1050 (s=3):
        // output 2 gives f=0.33, sharpened to 0, source 0 alone; output 3 gives f=0.67, sharpened
        // to 1, so source 1 alone. An exact multiple thus copies plain pixels.
        const double u = (o + 0.5) / s - 0.5;
        double i = std::floor(u);
        double f = u - i;
        // Enlarging: squeeze the blend into the one output pixel on the seam.
        // Shrinking: plain bilinear, nothing to sharpen.
        if (s > 1.0) f = std::clamp((f - 0.5) * s + 0.5, 0.0, 1.0);
        // Before the first source centre or past the last, the edge pixel is used alone.
        if (i < 0) {
            i = 0;
            f = 0;
        } else if (i >= n_in - 1) {
            i = n_in - 1;
            f = 0;
        }
        int w = static_cast<int>(std::lround(f * 256));
        int index = static_cast<int>(i);
        // A full weight rounds to 256, beyond the 8-bit blend, so it becomes the next pixel alone.
        if (w >= 256) {
            ++index;
            w = 0;
        }
        // At the last pixel next is itself, so a blend never reads past the row.
        const int next = index + 1 < n_in ? index + 1 : index;
        t[static_cast<std::size_t>(o)] = {static_cast<std::uint16_t>(index), static_cast<std::uint16_t>(next),
                                          static_cast<std::uint16_t>(w)};
    }
    return t;
}

void SharpScaler::set_target(int w, int h)
{
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    box_ = fit_4_3(w, h);
    cols_ = taps(SRC_W, box_.w);
    rows_ = taps(SRC_H, box_.h);
    // Each slot holds one widened row of box_.w pixels; its old contents match the old taps only.
    for (auto& row : cache_) row.assign(static_cast<std::size_t>(box_.w), 0);
}

const std::uint32_t* SharpScaler::source_row(const std::uint32_t* src, int index)
{
    // Output rows ask for non-decreasing source rows, so the two latest rows answer each blend
    // pair.
    for (int k = 0; k < 2; ++k)
        if (cached_[k] == index) return cache_[k].data();
    const int k = next_slot_;
    // Slots alternate, so a new row replaces the older of the two.
    next_slot_ ^= 1;
    cached_[k] = index;
    std::uint32_t* out = cache_[k].data();
    const std::uint32_t* in = src + static_cast<std::ptrdiff_t>(index) * SRC_W;
    for (int x = 0; x < box_.w; ++x) {
        const Tap t = cols_[static_cast<std::size_t>(x)];
        const std::uint32_t p = in[t.index];
        out[x] = (t.weight == 0 ? p : blend(p, in[t.next], t.weight)) | OPAQUE;
    }
    return out;
}

void SharpScaler::scale(const std::uint32_t* src, void* dst, int pitch)
{
    if (w_ <= 0 || h_ <= 0) return;
    // The source may differ from the last frame, so the cache is emptied each time.
    cached_[0] = cached_[1] = -1;
    auto* base = static_cast<unsigned char*>(dst);
    auto row_at = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
    };

    // Rows above and below the box are painted black; the sides of each box row follow.
    for (int y = 0; y < box_.y; ++y) std::fill_n(row_at(y), w_, OPAQUE);
    for (int y = box_.y + box_.h; y < h_; ++y) std::fill_n(row_at(y), w_, OPAQUE);
    const int right = w_ - box_.x - box_.w;
    for (int oy = 0; oy < box_.h; ++oy) {
        std::uint32_t* out = row_at(box_.y + oy);
        std::fill_n(out, box_.x, OPAQUE);
        std::fill_n(out + box_.x + box_.w, right, OPAQUE);
        out += box_.x;
        const Tap t = rows_[static_cast<std::size_t>(oy)];
        const std::uint32_t* a = source_row(src, t.index);
        // Weight 0 means the output row is one widened source row, copied as it is.
        if (t.weight == 0) {
            std::memcpy(out, a, static_cast<std::size_t>(box_.w) * 4);
        } else {
            blend_rows(a, source_row(src, t.next), out, box_.w, t.weight);
        }
    }
}

}  // namespace tp::present
