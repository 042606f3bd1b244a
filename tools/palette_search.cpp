// Searches for the "distinct" palette's peg colours: black and white stay;
// each other peg keeps its name (within 30 degrees of the game's hue in
// CIELAB and nearer it than any other peg's, chroma at least 25); text keeps
// most of the contrast it has in the game's own palette; and the smallest CIEDE2000 difference between any two pegs, under
// normal vision and each simulated dichromacy, is as large as it can be made.
//
// Coordinate ascent from many seeded starts on a coarse grid of sRGB, then a
// fine search around the best: the same table every run. Prints the palette
// entries to paste into platform/palette.h, with the figures; with --check,
// fails when the table there is not the one found.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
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
constexpr int coarse_step = 15;  // 18 levels a channel
constexpr int starts = 64;
constexpr std::uint32_t seed = 20091;

struct Candidate {
    std::uint32_t rgb;
    std::array<Lab, 4> seen;  // under each of `visions`
};

Candidate candidate(std::uint32_t rgb)
{
    Candidate c{rgb, {}};
    for (std::size_t v = 0; v < visions.size(); ++v) c.seen[v] = lab_seen(rgb, visions[v]);
    return c;
}

bool keeps_its_name(std::uint32_t rgb, int colour_number)
{
    const Lab lab = lab_seen(rgb);
    const double hue = hue_degrees(lab);
    const double shift = hue_distance(hue, hue_degrees(lab_seen(game_palette[static_cast<std::size_t>(colour_number)])));
    if (chroma(lab) < min_chroma || shift > max_hue_shift) return false;
    // Nearer its own hue than any other peg's, so that it still looks like itself.
    for (int other : peg_colours()) {
        const Lab o = lab_seen(game_palette[static_cast<std::size_t>(other)]);
        if (other != colour_number && chroma(o) > min_chroma && hue_distance(hue, hue_degrees(o)) < shift) return false;
    }
    return true;
}

double difference(const Candidate& a, const Candidate& b)
{
    double d = 1e9;
    for (std::size_t v = 0; v < visions.size(); ++v) d = std::min(d, ciede2000(a.seen[v], b.seen[v]));
    return d;
}

// The pegs' differences, each the smallest under any vision, smallest first:
// compared as a whole, so among equal minima the one with the larger runner-up wins.
using Score = std::vector<double>;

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

    Score score() const
    {
        Score s;
        for (std::size_t i = 0; i < chosen.size(); ++i)
            for (std::size_t j = i + 1; j < chosen.size(); ++j) s.push_back(difference(chosen[i], chosen[j]));
        std::sort(s.begin(), s.end());
        return s;
    }

    // Each free peg in turn takes the best of its candidates, until none improves.
    Score ascend(const std::vector<std::vector<Candidate>>& options)
    {
        Score best = score();
        for (bool improved = true; improved;) {
            improved = false;
            for (std::size_t k = 0; k < free.size(); ++k) {
                const std::size_t i = free[k];
                // The pairs without peg i stay as they are while it changes: worked out once.
                Score others;
                for (std::size_t a = 0; a < chosen.size(); ++a)
                    for (std::size_t b = a + 1; b < chosen.size(); ++b)
                        if (a != i && b != i) others.push_back(difference(chosen[a], chosen[b]));
                std::sort(others.begin(), others.end());
                Score own, s;
                const Candidate kept = chosen[i];
                Candidate pick = kept;
                for (const Candidate& c : options[k]) {
                    own.clear();
                    for (std::size_t j = 0; j < chosen.size(); ++j)
                        if (j != i) own.push_back(difference(c, chosen[j]));
                    std::sort(own.begin(), own.end());
                    s.clear();
                    std::merge(others.begin(), others.end(), own.begin(), own.end(), std::back_inserter(s));
                    chosen[i] = c;
                    if (s > best && text_as_legible(palette())) {
                        best = s;
                        pick = c;
                        improved = true;
                    }
                }
                chosen[i] = pick;
            }
        }
        return best;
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
                if (keeps_its_name(rgb, colour_number)) out.push_back(candidate(rgb));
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
        search.chosen[i] = candidate(game_palette[static_cast<std::size_t>(search.pegs[i])]);
        if (search.pegs[i] != BLACK && search.pegs[i] != WHITE) search.free.push_back(i);
    }
    std::vector<std::vector<Candidate>> coarse;
    for (std::size_t i : search.free) coarse.push_back(grid_around(0x808080, 128, coarse_step, search.pegs[i]));

    // The game's own colours are the first start; the rest are drawn at random.
    std::mt19937 random(seed);
    Score best = search.ascend(coarse);
    std::array<Candidate, 8> best_chosen = search.chosen;
    for (int s = 1; s < starts; ++s) {
        for (std::size_t k = 0; k < search.free.size(); ++k)
            search.chosen[search.free[k]] = coarse[k][random() % coarse[k].size()];
        if (!text_as_legible(search.palette())) continue;
        const Score found = search.ascend(coarse);
        if (found > best) {
            best = found;
            best_chosen = search.chosen;
        }
    }

    // Every 8-bit colour near the best: narrowing until nothing moves.
    search.chosen = best_chosen;
    for (int reach : {coarse_step, 4, 2}) {
        std::vector<std::vector<Candidate>> fine;
        for (std::size_t k = 0; k < search.free.size(); ++k) {
            const std::size_t i = search.free[k];
            fine.push_back(grid_around(search.chosen[i].rgb, reach, 1, search.pegs[i]));
        }
        best = search.ascend(fine);
    }

    const Palette found = search.palette();
    std::printf("distinct palette, smallest difference under any vision %.2f\n", best.front());
    for (std::size_t i = 0; i < found.size(); ++i)
        std::printf("0x%06X,%s", found[i], i % 8 == 7 ? "\n" : " ");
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
