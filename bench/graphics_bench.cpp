// Cost of the graphics operations a board is built from: the flood fills
// (three large ones and a dozen small ones per board), circles and text.
#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/testing/queue_backend.h"

namespace {

// Every fill of a six-position board in the game's order, with the outlines
// they need: the board's inside (before the holes exist), the surroundings,
// the surface pattern, eight legend discs and the top band. The target is
// well under half a millisecond.
void BM_BoardFills(benchmark::State& state)
{
    tp::testing::GraphicsStarted page;
    for (auto _ : state) {
        tp::cleardevice();
        tp::setcolor(6);
        tp::rectangle(196, 39, 444, 338);
        tp::setfillstyle(1, 7);
        tp::floodfill(319, 174, 6);
        for (int r = 0; r < 12; ++r) {
            const int y = 315 - 23 * r;
            for (int n = 0; n < 6; ++n) tp::circle(227 + 31 * n, y, 7);
            for (int j = 0; j < 3; ++j) {
                const int x = 413 + 10 * j;
                for (int cy : {y + 5, y - 5}) {
                    tp::moveto(x - 4, cy);
                    tp::lineto(x, cy + 3);
                    tp::lineto(x + 3, cy);
                    tp::lineto(x, cy - 4);
                    tp::lineto(x - 4, cy);
                }
            }
        }
        tp::floodfill(195, 347, 6);
        tp::setfillstyle(9, 6);
        tp::floodfill(212, 326, 6);
        for (int i = 0; i < 8; ++i) {
            tp::setcolor(8 + i);
            tp::circle(583, 85 + 23 * i, 7);
            tp::setfillstyle(1, 8 + i);
            tp::floodfill(580, 82 + 23 * i, 8 + i);
        }
        tp::setcolor(1);
        tp::rectangle(0, 0, 639, 11);
        tp::setfillstyle(1, 1);
        tp::floodfill(1, 1, 1);
        benchmark::DoNotOptimize(tp::display().pages[0][200 * tp::SCREEN_W + 300]);
    }
}
BENCHMARK(BM_BoardFills)->Unit(benchmark::kMicrosecond);

// One peg hole painted, as guess entry and the win display do all the time.
void BM_HoleFill(benchmark::State& state)
{
    tp::testing::GraphicsStarted page;
    tp::setcolor(6);
    tp::circle(300, 200, 7);
    int colour = 0;
    for (auto _ : state) {
        tp::setfillstyle(1, colour = colour == 5 ? 0 : colour + 1);  // never the outline colour
        tp::floodfill(303, 203, 6);
    }
}
BENCHMARK(BM_HoleFill)->Unit(benchmark::kMicrosecond);

void BM_StrokedTitle(benchmark::State& state)
{
    tp::testing::GraphicsStarted page;
    tp::settextstyle(1, 0, 7);
    for (auto _ : state) {
        tp::moveto(106, 63);
        tp::outtext("TINTPUZZLER");
    }
}
BENCHMARK(BM_StrokedTitle)->Unit(benchmark::kMicrosecond);

}  // namespace
