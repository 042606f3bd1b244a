// The stroked font for large lettering. Glyphs are paths in font units:
// y = 0 is the top of the capitals, 24 the baseline, 8 the top of the small
// letters and 32 the bottom of the descenders. At size n one unit is n/4
// pixels, so capitals stand 6 pixels tall per size step.
#pragma once

namespace tp {

constexpr int STROKE_DEPTH = 32;  // cap top to descender bottom
constexpr int STROKE_UNITS_PER_SIZE = 4;

// Advance of a character in font units (a blank's for characters the font lacks).
int stroke_advance(unsigned char c);

// Walks the glyph of c and reports every straight piece, in pixels relative
// to the glyph's origin at `scale` pixels per unit. Arcs come out as short
// chords; consecutive pieces of one stroke share their end points exactly.
using StrokeSink = void (*)(void* ctx, int x1, int y1, int x2, int y2);
void stroke_glyph(unsigned char c, double scale, StrokeSink sink, void* ctx);

}  // namespace tp
