// What one frame costs the window: the picture on view turned into pixels
// (render_display), and those pixels scaled into a window surface.
// Targets: under 0.2 ms for each 640x350 conversion; conversion and sharp
// scaling of a whole 1920x1080 frame under 2 ms. A plain nearest-neighbour
// scaler runs beside it as the baseline the sharp one is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/machine.h"
#include "platform/present/scaler.h"
#include "platform/render.h"

using tp::present::Box;
using tp::present::SharpScaler;

namespace {

// A busy page and a full text screen, so no cell or pixel is a cheap blank.
std::unique_ptr<tp::Display> sample(bool graphics)
{
    auto d = std::make_unique<tp::Display>();
    d->graphics = graphics;
    d->visual_page = 1;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int i = 0; i < tp::SCREEN_W * tp::SCREEN_H; ++i) {
        // Runs of one colour, as on the board.
        d->pages[1][i] = static_cast<unsigned char>((i / 7 + i / tp::SCREEN_W) % 16);
        d->pages[0][i] = 0;
    }
    for (auto& c : d->cells) {
        c.ch = static_cast<unsigned char>(32 + next() % 224);
        c.attr = static_cast<unsigned char>(next() & 0x7F);
    }
    d->cursor_type = 0;
    return d;
}

void convert(benchmark::State& state, bool graphics)
{
    const auto d = sample(graphics);
    std::vector<std::uint32_t> out(tp::SCREEN_W * tp::SCREEN_H);
    for (auto _ : state) {
        tp::render_display(*d, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_ConvertPage(benchmark::State& state) { convert(state, true); }
void BM_ConvertTextScreen(benchmark::State& state) { convert(state, false); }
BENCHMARK(BM_ConvertPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertTextScreen)->Unit(benchmark::kMicrosecond);

// The baseline: each output pixel takes the source pixel under its centre,
// through a column table, rows copied when they repeat.
class NearestScaler {
public:
    void set_target(int w, int h)
    {
        w_ = w;
        h_ = h;
        box_ = tp::present::fit_4_3(w, h);
        cols_.resize(static_cast<std::size_t>(box_.w));
        for (int x = 0; x < box_.w; ++x) cols_[static_cast<std::size_t>(x)] = x * SharpScaler::SRC_W / box_.w;
    }
    // Rows as wide as the window (pitch w * 4).
    void scale(const std::uint32_t* src, std::uint32_t* dst, int)
    {
        std::fill_n(dst, static_cast<std::size_t>(w_) * h_, 0xFF000000u);
        int last = -1;
        for (int y = 0; y < box_.h; ++y) {
            std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(box_.y + y) * w_ + box_.x;
            const int sy = y * SharpScaler::SRC_H / box_.h;
            if (sy == last) {
                std::copy_n(out - w_, box_.w, out);
                continue;
            }
            last = sy;
            const std::uint32_t* in = src + static_cast<std::ptrdiff_t>(sy) * SharpScaler::SRC_W;
            for (int x = 0; x < box_.w; ++x) out[x] = in[cols_[static_cast<std::size_t>(x)]] | 0xFF000000u;
        }
    }

private:
    int w_ = 0, h_ = 0;
    Box box_{0, 0, 0, 0};
    std::vector<int> cols_;
};

// The whole frame as the window draws it: conversion plus the 4:3 scaling
// into a window-sized surface (window width x height).
template <class Scaler> void frame(benchmark::State& state, bool graphics)
{
    const auto d = sample(graphics);
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> picture(tp::SCREEN_W * tp::SCREEN_H);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(w) * h);
    Scaler scaler;
    scaler.set_target(w, h);
    for (auto _ : state) {
        tp::render_display(*d, picture.data());
        scaler.scale(picture.data(), surface.data(), w * 4);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}

void BM_FramePage(benchmark::State& state) { frame<SharpScaler>(state, true); }
void BM_FrameTextScreen(benchmark::State& state) { frame<SharpScaler>(state, false); }
BENCHMARK(BM_FramePage)->Args({640, 480})->Args({960, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTextScreen)->Args({640, 480})->Args({960, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_FramePageNearest(benchmark::State& state) { frame<NearestScaler>(state, true); }
void BM_FrameTextScreenNearest(benchmark::State& state) { frame<NearestScaler>(state, false); }
BENCHMARK(BM_FramePageNearest)->Args({960, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTextScreenNearest)->Args({960, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
