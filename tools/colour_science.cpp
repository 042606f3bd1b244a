/*
 * Turns 0xRRGGBB display colours into numbers for judging how far apart they look. A colour is
 * decoded to linear sRGB, optionally passed through one of three dichromacy matrices, then taken
 * through XYZ to CIELAB against the D65 white; lab_seen chains exactly these steps. CIEDE2000
 * measures the difference between two Lab colours, and the WCAG contrast ratio is built from XYZ's
 * Y alone. Every function is stateless; the matrices and CIELAB constants are visible only in this
 * file.
 */
#include "tools/colour_science.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tp::colour {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Matrix times column vector; Rgb serves as a plain triple, so XYZ values pass through it too.
Rgb times(const Matrix& m, Rgb c)
{
    return {m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b, m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
            m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b};
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Linear sRGB to XYZ, D65 white, and back.
constexpr Matrix to_xyz = {{{0.4124564, 0.3575761, 0.1804375},
                            {0.2126729, 0.7151522, 0.0721750},
                            {0.0193339, 0.1191920, 0.9503041}}};
constexpr Matrix from_xyz = {{{3.2404542, -1.5371385, -0.4985314},
                              {-0.9692660, 1.8760108, 0.0415560},
                              {0.0556434, -0.2040259, 1.0572252}}};
constexpr Xyz white = {0.95047, 1.0, 1.08883};

// Machado, Oliveira and Fernandes 2009, severity 1.0.
constexpr Matrix protanopia = {{{0.152286, 1.052583, -0.204868},
                                {0.114503, 0.786281, 0.099216},
                                {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritanopia = {{{1.255528, -0.076749, -0.178779},
                                {-0.078411, 0.930809, 0.147602},
                                {0.004733, 0.691367, 0.303900}}};

// kappa * epsilon = 216 / 27 = 8, the L* at which xyz_of_lab switches branch. At t = epsilon both
// branches of f give 6/29: the cube root is 6/29, and (8 + 16) / 116 = 24/116.
constexpr double epsilon = 216.0 / 24389.0;
constexpr double kappa = 24389.0 / 27.0;

double f(double t) { return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0; }
double f_inverse(double t) { return t * t * t > epsilon ? t * t * t : (116.0 * t - 16.0) / kappa; }

constexpr double degrees = 180.0 / std::numbers::pi;
double rad(double deg) { return deg / degrees; }

}  // namespace

const char* vision_name(Vision v)
{
    switch (v) {
    case Vision::normal: return "normal";
    case Vision::protanopia: return "protanopia";
    case Vision::deuteranopia: return "deuteranopia";
    case Vision::tritanopia: return "tritanopia";
    }
    return "?";
}

// For example 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214; 0.04 and below is simply divided
// by 12.92.
double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double linear_to_srgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

Rgb linear_rgb(std::uint32_t rrggbb)
{
    // Red comes from bits 16 to 23, green from 8 to 15, blue from 0 to 7; bits above 23 are masked
    // off.
    const auto channel = [&](int shift) { return srgb_to_linear(((rrggbb >> shift) & 0xFF) / 255.0); };
    return {channel(16), channel(8), channel(0)};
}

std::uint32_t rrggbb_of_linear(Rgb linear)
{
    const auto channel = [](double c) {
        return static_cast<std::uint32_t>(std::lround(linear_to_srgb(clamp01(c)) * 255.0));
    };
    return channel(linear.r) << 16 | channel(linear.g) << 8 | channel(linear.b);
}

Xyz xyz_of_linear(Rgb linear)
{
    const Rgb v = times(to_xyz, linear);
    return {v.r, v.g, v.b};
}

Rgb linear_of_xyz(Xyz xyz) { return times(from_xyz, {xyz.x, xyz.y, xyz.z}); }

Lab lab_of_xyz(Xyz xyz)
{
    const double fx = f(xyz.x / white.x), fy = f(xyz.y / white.y), fz = f(xyz.z / white.z);
    // The white itself gives fx = fy = fz = 1, so L = 100 and a = b = 0.
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Xyz xyz_of_lab(Lab lab)
{
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0, fz = fy - lab.b / 200.0;
    const double y = lab.l > kappa * epsilon ? fy * fy * fy : lab.l / kappa;
    return {white.x * f_inverse(fx), white.y * y, white.z * f_inverse(fz)};
}

Rgb simulate(Vision v, Rgb linear)
{
    const Matrix* m = v == Vision::protanopia     ? &protanopia
                      : v == Vision::deuteranopia ? &deuteranopia
                      : v == Vision::tritanopia   ? &tritanopia
                                                  : nullptr;
    // Normal vision returns the colour untouched and unclamped; only matrix results are clamped.
    if (m == nullptr) return linear;
    const Rgb s = times(*m, linear);
    return {clamp01(s.r), clamp01(s.g), clamp01(s.b)};
}

Lab lab_seen(std::uint32_t rrggbb, Vision v) { return lab_of_xyz(xyz_of_linear(simulate(v, linear_rgb(rrggbb)))); }

double chroma(Lab c) { return std::hypot(c.a, c.b); }

double hue_degrees(Lab c)
{
    const double h = std::atan2(c.b, c.a) * degrees;
    // atan2 gives -180..180; a hue of -90 becomes 270.
    return h < 0 ? h + 360.0 : h;
}

double hue_distance(double h1, double h2)
{
    const double d = std::fabs(h1 - h2);
    // 350 and 10 are 340 apart one way, so the result is 20.
    return d > 180.0 ? 360.0 - d : d;
}

// Sharma, Wu and Dalal's formulation, hue means and differences included.
double ciede2000(Lab c1, Lab c2)
{
    const double c_mean = (chroma(c1) + chroma(c2)) / 2.0;
    const double c7 = std::pow(c_mean, 7.0);
    // g stretches a* for near-grey pairs: a mean chroma of 0 gives g = 0.5, so a* is multiplied by
    // 1.5, and high chroma drives g towards 0.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * c1.a, a2 = (1.0 + g) * c2.a;
    const double cp1 = std::hypot(a1, c1.b), cp2 = std::hypot(a2, c2.b);
    const auto hue = [](double b, double a) {
        // An achromatic colour is given hue 0.
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = std::atan2(b, a) * degrees;
        return h < 0 ? h + 360.0 : h;
    };
    const double h1 = hue(c1.b, a1), h2 = hue(c2.b, a2);

    const double dl = c2.l - c1.l;
    const double dc = cp2 - cp1;
    double dh = 0.0;
    // The hue difference counts only when both chromas are non-zero, and it is brought into
    // -180..180: h1 = 350, h2 = 10 gives -340, then 20.
    if (cp1 * cp2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double d_hue = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));

    const double l_mean = (c1.l + c2.l) / 2.0;
    const double cp_mean = (cp1 + cp2) / 2.0;
    // With a grey colour, the mean is the plain sum. Otherwise 350 and 10 are more than 180 apart
    // and sum to 360, not less, so the mean is (360 - 360) / 2 = 0, not 180.
    double h_mean = h1 + h2;
    if (cp1 * cp2 != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0)
            h_mean = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360.0)
            h_mean = (h1 + h2 + 360.0) / 2.0;
        else
            h_mean = (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(h_mean - 30.0)) + 0.24 * std::cos(rad(2.0 * h_mean)) +
                     0.32 * std::cos(rad(3.0 * h_mean + 6.0)) - 0.20 * std::cos(rad(4.0 * h_mean - 63.0));
    // Peaks at 30 degrees for a mean hue of 275, falling off with a width of 25.
    const double d_theta = 30.0 * std::exp(-std::pow((h_mean - 275.0) / 25.0, 2.0));
    const double cp7 = std::pow(cp_mean, 7.0);
    const double rc = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    const double l50 = (l_mean - 50.0) * (l_mean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cp_mean;
    const double sh = 1.0 + 0.015 * cp_mean * t;
    const double rt = -std::sin(rad(2.0 * d_theta)) * rc;
    const double tl = dl / sl, tc = dc / sc, th = d_hue / sh;
    // Only the S factors divide each term; the weights kL, kC and kH are all taken as 1.
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

double relative_luminance(std::uint32_t rrggbb) { return xyz_of_linear(linear_rgb(rrggbb)).y; }

double contrast_ratio(std::uint32_t a, std::uint32_t b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    // The order of the arguments does not matter: white against black is (1 + 0.05) / (0 + 0.05) =
    // 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tp::colour
