// Turns a 640x350 shot of the replay driver into the picture a player sees:
// stretched to 4:3 by the window's own scaler.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/present/scaler.h"
#include "tools/png_file.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tintpuzzler-screenshot SHOT.png OUT.png [WIDTH]\n");
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[3]) : 640;
    if (width < 320 || width > 3840 || width % 4 != 0) {
        std::fprintf(stderr, "tintpuzzler-screenshot: WIDTH is a multiple of 4 from 320 to 3840\n");
        return 2;
    }
    tp::tools::Picture shot;
    std::string error;
    if (!tp::tools::read_png(argv[1], shot, error)) {
        std::fprintf(stderr, "tintpuzzler-screenshot: %s\n", error.c_str());
        return 1;
    }
    if (shot.width != tp::present::SharpScaler::SRC_W || shot.height != tp::present::SharpScaler::SRC_H) {
        std::fprintf(stderr, "tintpuzzler-screenshot: %s is %dx%d, not a 640x350 shot\n", argv[1], shot.width,
                     shot.height);
        return 1;
    }
    for (std::uint32_t& p : shot.pixels) p &= 0xFFFFFFu;
    tp::tools::Picture out{width, width * 3 / 4, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    tp::present::SharpScaler scaler;
    scaler.set_target(out.width, out.height);
    scaler.scale(shot.pixels.data(), out.pixels.data(), out.width * 4);
    if (!tp::tools::write_png(argv[2], out, false, error)) {
        std::fprintf(stderr, "tintpuzzler-screenshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
