// Searches for the "distinct" palette's peg colours: of the palettes every
// player can tell apart, the one that looks most like the game's own.
//
// What every palette must keep: black and white stay; each other peg keeps
// its name (within 30 degrees of the game's hue in CIELAB and nearer it than
// any other peg's, chroma at least 25); text keeps most of the contrast it
// has in the game's own palette; and every pair of pegs differs by at least
// min_difference (CIEDE2000) under normal vision and each simulated
// dichromacy.
//
// Among those it takes the smallest sum, over the six pegs it may change, of
// the CIEDE2000 difference between the peg and the game's own colour of that
// name, under normal vision: how far each peg looks from the colour a player
// knows, in the unit the limits use. A sum, not the largest change, so a peg
// that need not move keeps the game's own colour exactly. (A measure that
// counts lost chroma and hue in full and lightness at half picks nearly the
// same green and yellow: the limits leave them no room. Yellow must turn
// towards lime to part from white under tritanopia, as its text on light
// grey keeps it from darkening; green must lose chroma to part from cyan
// under tritanopia and from red under deuteranopia.)
//
// Each peg starts at the colour nearest the game's own that keeps apart from
// black and white and legible on them; then annealing, a peg moving a few
// sRGB steps at a time, with pairs too close and illegible text as a penalty
// (so that pegs can pass one another); then every 8-bit colour around the
// best, narrowing, until no peg can move without breaking a limit or looking
// less like the game's. A fixed seed: the same table every run. Prints the
// palette entries to paste into platform/palette.h, with the figures; with
// --check, fails when the table there is not the one found.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/colors.h"
#include "platform/palette.h"
#include "tools/colour_science.h"
#include "tools/palette_rules.h"

namespace {

using namespace tp;
using namespace tp::colour;

constexpr double max_hue_shift = 30.0;
constexpr double min_chroma = 25.0;
// 20 with a margin, so that no figure beside the table rounds down to 20.0.
// Yellow and white under tritanopia cannot pass 20.4 with yellow's text legible.
constexpr double min_difference = 20.2;

constexpr std::uint32_t seed = 20091;
constexpr long annealing_steps = 100000;
constexpr double hottest = 4.0, coldest = 0.01;  // in units of summed CIEDE2000
constexpr int widest_move = 24;                  // sRGB steps a channel, shrinking as it cools
// What a unit of shortfall costs while annealing, in summed CIEDE2000.
constexpr double annealing_penalty = 50;
// Text contrast is a ratio: a hundredth of it weighs as one unit of difference.
constexpr double contrast_weight = 100;
constexpr double infinite = std::numeric_limits<double>::infinity();

// The game's own colours in CIELAB, worked out once.
const std::array<Lab, 16>& game_lab()
{
    static const std::array<Lab, 16> labs = [] {
        std::array<Lab, 16> l{};
        for (std::size_t i = 0; i < l.size(); ++i) l[i] = lab_seen(game_palette[i]);
        return l;
    }();
    return labs;
}

const Lab& own_colour(int colour_number) { return game_lab()[static_cast<std::size_t>(colour_number)]; }

struct Candidate {
    std::uint32_t rgb;
    std::array<Lab, 4> seen;  // under each of `visions`
    double unlike;            // CIEDE2000 from the game's own colour of its name
};

Candidate candidate(std::uint32_t rgb, int colour_number)
{
    Candidate c{rgb, {}, 0};
    for (std::size_t v = 0; v < visions.size(); ++v) c.seen[v] = lab_seen(rgb, visions[v]);
    c.unlike = ciede2000(c.seen[0], own_colour(colour_number));
    return c;
}

bool keeps_its_name(const Lab& lab, int colour_number)
{
    const double hue = hue_degrees(lab);
    const double shift = hue_distance(hue, hue_degrees(own_colour(colour_number)));
    if (chroma(lab) < min_chroma || shift > max_hue_shift) return false;
    // Nearer its own hue than any other peg's, so that it still looks like itself.
    for (int other : peg_colours()) {
        const Lab& o = own_colour(other);
        if (other != colour_number && chroma(o) > min_chroma && hue_distance(hue, hue_degrees(o)) < shift) return false;
    }
    return true;
}

double difference(const Candidate& a, const Candidate& b)
{
    double d = infinite;
    for (std::size_t v = 0; v < visions.size(); ++v) d = std::min(d, ciede2000(a.seen[v], b.seen[v]));
    return d;
}

double shortfall(const Candidate& a, const Candidate& b) { return std::max(0.0, min_difference - difference(a, b)); }

// How far the text falls short of text_as_legible, weighed as a shortfall.
double illegibility(const Palette& p)
{
    double short_by = 0;
    for (const TextPair& t : text_pairs) short_by += contrast_short_by(p, t);
    return contrast_weight * short_by;
}

struct Score {
    double shortfall;  // pairs closer than min_difference and illegible text: 0 when every limit holds
    double unlike;     // summed over the pegs

    // Any shortfall counts before any likeness.
    bool better_than(const Score& o) const
    {
        return shortfall < o.shortfall || (shortfall == o.shortfall && unlike < o.unlike);
    }
    double energy() const { return unlike + annealing_penalty * shortfall; }
};

struct Search {
    std::array<int, 8> pegs = peg_colours();
    std::vector<std::size_t> free;  // places in `pegs` the search may change
    std::array<Candidate, 8> chosen{};

    Palette palette() const
    {
        Palette p = game_palette;
        for (std::size_t i = 0; i < pegs.size(); ++i) p[static_cast<std::size_t>(pegs[i])] = chosen[i].rgb;
        return p;
    }

    bool is_free(int colour_number) const
    {
        return std::any_of(free.begin(), free.end(), [&](std::size_t i) { return pegs[i] == colour_number; });
    }

    Score score() const
    {
        Score s{illegibility(palette()), 0};
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            s.unlike += chosen[i].unlike;
            for (std::size_t j = i + 1; j < chosen.size(); ++j) s.shortfall += shortfall(chosen[i], chosen[j]);
        }
        return s;
    }

    // Apart from the pegs that stay, and legible on them: what no move of the other pegs can mend.
    bool usable(const Candidate& c, int colour_number) const
    {
        for (std::size_t j = 0; j < chosen.size(); ++j)
            if (!is_free(pegs[j]) && difference(c, chosen[j]) < min_difference) return false;
        Palette p = game_palette;
        p[static_cast<std::size_t>(colour_number)] = c.rgb;
        for (const TextPair& t : text_pairs) {
            const bool ours = (t.text == colour_number && !is_free(t.background)) ||
                              (t.background == colour_number && !is_free(t.text));
            if (ours && contrast_short_by(p, t) > 0) return false;
        }
        return true;
    }

    // Each free peg in turn takes the best of its candidates, until none improves.
    Score descend(const std::vector<std::vector<Candidate>>& options)
    {
        for (bool improved = true; improved;) {
            improved = false;
            for (std::size_t k = 0; k < free.size(); ++k) {
                const std::size_t i = free[k];
                // What peg i adds to the score; the pairs without it stay as they are.
                const auto own = [&](const Candidate& c) {
                    chosen[i] = c;
                    Score s{illegibility(palette()), c.unlike};
                    for (std::size_t j = 0; j < chosen.size(); ++j)
                        if (j != i) s.shortfall += shortfall(c, chosen[j]);
                    return s;
                };
                Candidate pick = chosen[i];
                Score best = own(pick);
                for (const Candidate& c : options[k]) {
                    const Score s = own(c);
                    if (s.better_than(best)) {
                        best = s;
                        pick = c;
                        improved = true;
                    }
                }
                chosen[i] = pick;
            }
        }
        return score();
    }
};

std::vector<Candidate> grid_around(std::uint32_t centre, int reach, int step, int colour_number)
{
    std::vector<Candidate> out;
    const int r0 = static_cast<int>(centre >> 16 & 0xFF), g0 = static_cast<int>(centre >> 8 & 0xFF),
              b0 = static_cast<int>(centre & 0xFF);
    for (int r = std::max(0, r0 - reach); r <= std::min(255, r0 + reach); r += step)
        for (int g = std::max(0, g0 - reach); g <= std::min(255, g0 + reach); g += step)
            for (int b = std::max(0, b0 - reach); b <= std::min(255, b0 + reach); b += step) {
                const auto rgb = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
                if (keeps_its_name(lab_seen(rgb), colour_number)) out.push_back(candidate(rgb, colour_number));
            }
    return out;
}

void print_figures(const char* name, const Palette& p)
{
    std::printf("%s:\n", name);
    for (Vision v : visions) {
        const ClosestPair c = closest_pegs(p, v);
        std::printf("  %-13s %-8s / %-8s %5.1f\n", vision_name(v), colour_name(c.first), colour_name(c.second),
                    c.difference);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 2 && std::strcmp(argv[1], "--check") == 0;
    if (argc > 1 && !check) {
        std::fprintf(stderr, "usage: tintpuzzler-palette-search [--check]\n");
        return 2;
    }
    Search search;
    for (std::size_t i = 0; i < search.pegs.size(); ++i) {
        search.chosen[i] = candidate(game_palette[static_cast<std::size_t>(search.pegs[i])], search.pegs[i]);
        if (search.pegs[i] != BLACK && search.pegs[i] != WHITE) search.free.push_back(i);
    }

    // A peg the pegs that stay rule out starts at the nearest colour they
    // allow, out of every 8-bit colour: where yellow keeps apart from white
    // is a sliver that a coarser grid misses.
    std::vector<std::size_t> ruled_out;
    for (std::size_t i : search.free)
        if (!search.usable(search.chosen[i], search.pegs[i])) ruled_out.push_back(i);
    std::vector<double> nearest(search.chosen.size(), infinite);
    for (std::uint32_t rgb = 0; !ruled_out.empty() && rgb <= 0xFFFFFF; ++rgb) {
        const Lab lab = lab_seen(rgb);
        if (chroma(lab) < min_chroma) continue;
        for (std::size_t i : ruled_out) {
            const int number = search.pegs[i];
            if (!keeps_its_name(lab, number) || ciede2000(lab, own_colour(number)) >= nearest[i]) continue;
            const Candidate c = candidate(rgb, number);
            if (!search.usable(c, number)) continue;
            nearest[i] = c.unlike;
            search.chosen[i] = c;
        }
    }

    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Score now = search.score(), best = now;
    std::array<Candidate, 8> best_chosen = search.chosen;
    for (long step = 0; step < annealing_steps; ++step) {
        const double cooled = static_cast<double>(step) / annealing_steps;
        const double temperature = hottest * std::pow(coldest / hottest, cooled);
        const int reach = std::max(1, static_cast<int>(widest_move * (1 - cooled)));
        const std::size_t i = search.free[random() % search.free.size()];
        const Candidate kept = search.chosen[i];
        int channel[3];
        for (int c = 0; c < 3; ++c)
            channel[c] = std::clamp(static_cast<int>(kept.rgb >> (16 - 8 * c) & 0xFF) +
                                        static_cast<int>(random() % static_cast<unsigned>(2 * reach + 1)) - reach,
                                    0, 255);
        const auto rgb = static_cast<std::uint32_t>(channel[0] << 16 | channel[1] << 8 | channel[2]);
        if (rgb == kept.rgb || !keeps_its_name(lab_seen(rgb), search.pegs[i])) continue;
        const Candidate moved = candidate(rgb, search.pegs[i]);
        if (!search.usable(moved, search.pegs[i])) continue;
        search.chosen[i] = moved;
        const Score s = search.score();
        const double worse = s.energy() - now.energy();
        if (worse <= 0 || unit(random) < std::exp(-worse / temperature)) {
            now = s;
            if (now.better_than(best)) {
                best = now;
                best_chosen = search.chosen;
            }
        } else {
            search.chosen[i] = kept;
        }
    }

    // Every 8-bit colour near the best: narrowing until nothing moves.
    search.chosen = best_chosen;
    for (auto [reach, step] : {std::pair{8, 2}, {4, 1}, {2, 1}}) {
        std::vector<std::vector<Candidate>> fine;
        for (std::size_t k = 0; k < search.free.size(); ++k) {
            const std::size_t i = search.free[k];
            fine.push_back(grid_around(search.chosen[i].rgb, reach, step, search.pegs[i]));
        }
        best = search.descend(fine);
    }
    if (best.shortfall > 0 || !text_as_legible(search.palette())) {
        std::fprintf(stderr, "tintpuzzler-palette-search: found no palette whose pegs all stay %.1f apart with the "
                             "text legible\n", min_difference);
        return 1;
    }

    const Palette found = search.palette();
    std::printf("distinct palette, summed CIEDE2000 from the game's own pegs %.2f\n", best.unlike);
    for (std::size_t i = 0; i < found.size(); ++i)
        std::printf("0x%06X,%s", found[i], i % 8 == 7 ? "\n" : " ");
    std::printf("pegs, the game's own -> distinct (CIELAB, normal vision):\n");
    for (std::size_t i = 0; i < search.pegs.size(); ++i) {
        const int number = search.pegs[i];
        const Lab& was = own_colour(number);
        const Lab& now_seen = search.chosen[i].seen[0];
        std::printf("  %-8s %06X -> %06X  hue %5.1f -> %5.1f  chroma %5.1f -> %5.1f  L %5.1f -> %5.1f  "
                    "difference %4.1f\n",
                    colour_name(number), game_palette[static_cast<std::size_t>(number)], search.chosen[i].rgb,
                    hue_degrees(was), hue_degrees(now_seen), chroma(was), chroma(now_seen), was.l, now_seen.l,
                    search.chosen[i].unlike);
    }
    print_figures("classic", game_palette);
    print_figures("distinct", found);
    std::printf("text contrast (classic -> distinct):\n");
    for (const TextPair& t : text_pairs) {
        const auto a = static_cast<std::size_t>(t.text), b = static_cast<std::size_t>(t.background);
        std::printf("  %-7s on %-10s %5.2f -> %5.2f\n", colour_name(t.text), colour_name(t.background),
                    contrast_ratio(game_palette[a], game_palette[b]), contrast_ratio(found[a], found[b]));
    }
    // The table in the code is the one the search finds, or one of them changed without the other.
    if (check && found != find_palette("distinct")->colours) {
        std::fprintf(stderr, "tintpuzzler-palette-search: the distinct palette in platform/palette.h is not the one "
                             "found: paste the table above into it\n");
        return 1;
    }
    return 0;
}
