// The palettes and the colour science that judges them: CIEDE2000 against
// published reference pairs, then the closest pegs under each vision.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "platform/colors.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/render.h"
#include "tools/colour_science.h"
#include "tools/palette_rules.h"

namespace {

using namespace tp::colour;
using tp::Palette;

// Sharma, Wu and Dalal (2005), Table 1: the pairs that exercise the hue
// mean and difference wrap-arounds, the achromatic cases and G.
struct ReferencePair {
    // Two CIELAB colours and the difference expected between them, given to four decimal places.
    Lab first, second;
    double difference;
};
constexpr ReferencePair sharma_pairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColourScience, Ciede2000MatchesThePublishedPairsBothWays)
{
    int n = 0;
    for (const ReferencePair& p : sharma_pairs) {
        ++n;
        // The tolerance is half of the last printed digit, and each pair is checked in both orders
        // because the result must not depend on which colour comes first.
        EXPECT_NEAR(ciede2000(p.first, p.second), p.difference, 0.00005) << "pair " << n;
        EXPECT_NEAR(ciede2000(p.second, p.first), p.difference, 0.00005) << "pair " << n << " reversed";
    }
    // All 34 pairs ran.
    EXPECT_EQ(n, 34);
}

TEST(ColourScience, SrgbToLabAndBack)
{
    // The D65 white is L* 100 with no colour; sRGB's primaries land where the standard tables put them.
    const Lab white = lab_seen(0xFFFFFF);
    // Pure white maps to L* 100, with a* and b* zero to within 1e-3.
    EXPECT_NEAR(white.l, 100.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
    const Lab red = lab_seen(0xFF0000);
    EXPECT_NEAR(red.l, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
    // Each value must survive the trip to linear RGB and back, and the longer trip through XYZ and
    // Lab, with no byte off by one.
    for (std::uint32_t rgb : {0x000000u, 0x0000AAu, 0x798759u, 0xACF501u, 0x010101u, 0xFFFFFFu}) {
        EXPECT_EQ(rrggbb_of_linear(linear_rgb(rgb)), rgb);
        EXPECT_EQ(rrggbb_of_linear(linear_of_xyz(xyz_of_lab(lab_of_xyz(xyz_of_linear(linear_rgb(rgb)))))), rgb);
    }
}

TEST(ColourScience, DichromatsSeeGreyAsGreyAndLoseTheirAxis)
{
    // The matrices keep white white (rows sum to one) and clamp what leaves the gamut.
    for (Vision v : visions) {
        const Rgb grey = simulate(v, linear_rgb(0x808080));
        const Rgb lin = linear_rgb(0x808080);
        EXPECT_NEAR(grey.r, lin.r, 1e-4) << vision_name(v);
        EXPECT_NEAR(grey.g, lin.g, 1e-4) << vision_name(v);
        EXPECT_NEAR(grey.b, lin.b, 1e-4) << vision_name(v);
        const Rgb blue = simulate(v, linear_rgb(0x0000FF));
        // Pure blue must stay inside 0..1 on every channel after simulation.
        for (double c : {blue.r, blue.g, blue.b}) {
            EXPECT_GE(c, 0.0) << vision_name(v);
            EXPECT_LE(c, 1.0) << vision_name(v);
        }
    }
    // Red and green, far apart to normal eyes, come close for a protanope and a deuteranope.
    const auto apart = [](Vision v) { return ciede2000(lab_seen(0xCC3333, v), lab_seen(0x33CC33, v)); };
    EXPECT_GT(apart(Vision::normal), 60.0);
    // Protanopia and deuteranopia must bring the pair to under half the normal difference.
    EXPECT_LT(apart(Vision::protanopia), apart(Vision::normal) / 2);
    EXPECT_LT(apart(Vision::deuteranopia), apart(Vision::normal) / 2);
}

// The closest pair of pegs expected under one vision, and their difference.
struct Closest {
    Vision vision;
    int first, second;
    double difference;
};

TEST(Palettes, TheGamesOwnPegsAreClosestWhereColourBlindPlayersLoseThem)
{
    const Palette& classic = tp::game_palette;
    const Closest want[] = {
        {Vision::normal, tp::BLUE, tp::MAGENTA, 22.5},
        {Vision::deuteranopia, tp::GREEN, tp::RED, 19.0},
        {Vision::protanopia, tp::BLUE, tp::MAGENTA, 9.2},
        {Vision::tritanopia, tp::GREEN, tp::CYAN, 6.5},
    };
    for (const Closest& w : want) {
        // closest_pegs searches the palette's pegs for the pair that looks least different under
        // the given vision; the test checks both the pair and its difference to within 0.05.
        const ClosestPair got = closest_pegs(classic, w.vision);
        EXPECT_NEAR(got.difference, w.difference, 0.05) << vision_name(w.vision);
        EXPECT_EQ(got.first, w.first) << vision_name(w.vision);
        EXPECT_EQ(got.second, w.second) << vision_name(w.vision);
    }
    // The classic palette must also pass text_as_legible.
    EXPECT_TRUE(text_as_legible(classic));
}

TEST(Palettes, TheDistinctPegsStayApartUnderEveryVision)
{
    const tp::NamedPalette* distinct = tp::find_palette("distinct");
    ASSERT_NE(distinct, nullptr);
    const Palette& p = distinct->colours;
    const Closest want[] = {
        {Vision::normal, tp::BLUE, tp::MAGENTA, 25.9},
        {Vision::deuteranopia, tp::MAGENTA, tp::CYAN, 20.2},
        {Vision::protanopia, tp::BLUE, tp::MAGENTA, 20.2},
        {Vision::tritanopia, tp::GREEN, tp::CYAN, 20.2},
    };
    for (const Closest& w : want) {
        const ClosestPair got = closest_pegs(p, w.vision);
        // Under every vision no two pegs may come closer than 20.
        EXPECT_GE(got.difference, 20.0) << vision_name(w.vision);
        EXPECT_NEAR(got.difference, w.difference, 0.05) << vision_name(w.vision) << ": the figures beside the table";
    }
    EXPECT_TRUE(text_as_legible(p));

    // Every peg keeps its name; only peg entries differ from the game's own.
    for (int c : peg_colours()) {
        const auto i = static_cast<std::size_t>(c);
        // Black and white keep the classic values exactly.
        if (c == tp::BLACK || c == tp::WHITE) {
            EXPECT_EQ(p[i], tp::game_palette[i]) << colour_name(c);
            continue;
        }
        const Lab now = lab_seen(p[i]), was = lab_seen(tp::game_palette[i]);
        // Every other peg needs a chroma of at least 25 and may turn no more than 30 degrees of
        // hue away from the classic colour.
        EXPECT_GE(chroma(now), 25.0) << colour_name(c);
        EXPECT_LE(hue_distance(hue_degrees(now), hue_degrees(was)), 30.0) << colour_name(c);
    }
    Palette others = p;
    // Copying the classic's peg entries into the distinct palette must give back the classic
    // palette, so no non-peg entry differs.
    for (int c : peg_colours()) others[static_cast<std::size_t>(c)] = tp::game_palette[static_cast<std::size_t>(c)];
    EXPECT_EQ(others, tp::game_palette);
}

TEST(Palettes, FoundByNameInCyclingOrder)
{
    // Exactly two palettes, in the order they are cycled through.
    ASSERT_EQ(tp::palette_count, 2u);
    EXPECT_EQ(tp::palettes[0].name, "classic");
    EXPECT_EQ(&tp::palettes[0].colours, &tp::game_palette);
    EXPECT_EQ(tp::palette_index("classic"), 0);
    EXPECT_EQ(tp::palette_index("distinct"), 1);
    EXPECT_EQ(tp::find_palette("distinct"), &tp::palettes[1]);
    // Names match exactly: no case folding, no trimming, and no names of visions.
    for (const char* unknown : {"", "Distinct", "classic ", "deuteranopia"}) {
        EXPECT_EQ(tp::find_palette(unknown), nullptr) << unknown;
        EXPECT_EQ(tp::palette_index(unknown), -1) << unknown;
    }
    // The names in cycling order, joined by a comma and a space.
    EXPECT_EQ(tp::palette_names(), "classic, distinct");
}

TEST(Palettes, RenderingShowsTheChosenColoursOfTheSameNumbers)
{
    auto d = std::make_unique<tp::Display>();
    d->graphics = true;
    // Page 0 holds colour i % 16 at pixel i, so the first 16 pixels show each colour once.
    for (int i = 0; i < tp::SCREEN_W * tp::SCREEN_H; ++i) d->pages[0][i] = static_cast<unsigned char>(i % 16);
    const auto size = static_cast<std::size_t>(tp::SCREEN_W) * tp::SCREEN_H;
    auto plain = std::make_unique<std::uint32_t[]>(size);
    auto distinct = std::make_unique<std::uint32_t[]>(size);
    // Without a palette argument, rendering uses the game's own colours.
    tp::render_display(*d, plain.get());
    tp::render_display(*d, distinct.get(), tp::palettes[1].colours);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(plain[i], tp::game_palette[i]);
        EXPECT_EQ(distinct[i], tp::palettes[1].colours[i]);
    }

    // Text: a blue letter on cyan, in either palette's blue and cyan.
    d->graphics = false;
    d->cursor_type = 0;
    // Every cell holds character 219 with cyan in the high attribute nibble as background and blue
    // in the low nibble as foreground.
    for (auto& c : d->cells) c = {static_cast<unsigned char>(219), static_cast<unsigned char>(tp::CYAN << 4 | tp::BLUE)};
    // Cell 0 becomes a space, so its pixels show only the background.
    d->cells[0].ch = ' ';
    tp::render_display(*d, distinct.get(), tp::palettes[1].colours);
    // Pixel 0 shows the distinct palette's cyan, and pixel 8 in the same row is expected in its
    // blue.
    EXPECT_EQ(distinct[0], tp::palettes[1].colours[tp::CYAN]);
    EXPECT_EQ(distinct[8], tp::palettes[1].colours[tp::BLUE]);
}

}  // namespace
