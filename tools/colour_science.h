// How far apart two display colours look, to a person with normal colour
// vision and under simulated dichromacy: sRGB to CIELAB (D65), the CIEDE2000
// difference, and the full-severity simulation matrices of Machado, Oliveira
// and Fernandes (2009), applied to linear sRGB. One implementation for the
// palette tests and the palette search.
#pragma once

#include <array>
#include <cstdint>

namespace tp::colour {

struct Rgb {
    double r, g, b;
};
struct Xyz {
    double x, y, z;
};
struct Lab {
    double l, a, b;
};

enum class Vision { normal, protanopia, deuteranopia, tritanopia };
inline constexpr std::array<Vision, 4> visions = {Vision::normal, Vision::deuteranopia, Vision::protanopia,
                                                  Vision::tritanopia};
const char* vision_name(Vision v);

// One channel, 0..1 both ways.
double srgb_to_linear(double c);
double linear_to_srgb(double c);

Rgb linear_rgb(std::uint32_t rrggbb);
// Rounded to the nearest 8-bit step, each channel clamped to 0..1 first.
std::uint32_t rrggbb_of_linear(Rgb linear);

Xyz xyz_of_linear(Rgb linear);
Rgb linear_of_xyz(Xyz xyz);
Lab lab_of_xyz(Xyz xyz);
Xyz xyz_of_lab(Lab lab);

// The linear colour a dichromat of that kind sees, clamped to 0..1.
Rgb simulate(Vision v, Rgb linear);

// 0xRRGGBB as seen with vision v, in CIELAB.
Lab lab_seen(std::uint32_t rrggbb, Vision v = Vision::normal);

double chroma(Lab c);
double hue_degrees(Lab c);  // 0..360, measured from +a* towards +b*
// The smaller angle between two hues, 0..180.
double hue_distance(double h1, double h2);

double ciede2000(Lab c1, Lab c2);

// The WCAG contrast ratio of two colours (1..21), for text on a background.
double relative_luminance(std::uint32_t rrggbb);
double contrast_ratio(std::uint32_t a, std::uint32_t b);

}  // namespace tp::colour
