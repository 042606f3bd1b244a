// Turns a 640x350 shot of the replay driver into the picture a player sees:
// stretched to 4:3 by the window's own scaler. With --beside, a second shot
// stands to the right of the first, the two the same size: the same screen
// in two palettes, say.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/present/scaler.h"
#include "tools/png_file.h"

namespace {

constexpr int GAP = 8;  // white between two pictures side by side

bool read_shot(const char* path, tp::tools::Picture& shot)
{
    std::string error;
    if (!tp::tools::read_png(path, shot, error)) {
        std::fprintf(stderr, "tintpuzzler-screenshot: %s\n", error.c_str());
        return false;
    }
    if (shot.width != tp::present::SharpScaler::SRC_W || shot.height != tp::present::SharpScaler::SRC_H) {
        std::fprintf(stderr, "tintpuzzler-screenshot: %s is %dx%d, not a 640x350 shot\n", path, shot.width,
                     shot.height);
        return false;
    }
    for (std::uint32_t& p : shot.pixels) p &= 0xFFFFFFu;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* beside = nullptr;
    if (argc >= 3 && std::strcmp(argv[1], "--beside") == 0) {
        beside = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tintpuzzler-screenshot [--beside SECOND.png] SHOT.png OUT.png [WIDTH]\n");
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[3]) : 640;
    if (width < 320 || width > 3840 || width % 4 != 0) {
        std::fprintf(stderr, "tintpuzzler-screenshot: WIDTH is a multiple of 4 from 320 to 3840\n");
        return 2;
    }
    tp::tools::Picture shots[2];
    const int count = beside != nullptr ? 2 : 1;
    if (!read_shot(argv[1], shots[0]) || (beside != nullptr && !read_shot(beside, shots[1]))) return 1;

    const int height = width * 3 / 4;
    tp::tools::Picture out{count * width + (count - 1) * GAP, height, {}};
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0xFFFFFFu);
    tp::present::SharpScaler scaler;
    scaler.set_target(width, height);
    for (int i = 0; i < count; ++i)
        scaler.scale(shots[i].pixels.data(), out.pixels.data() + i * (width + GAP), out.width * 4);
    if (std::string error; !tp::tools::write_png(argv[2], out, false, error)) {
        std::fprintf(stderr, "tintpuzzler-screenshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
