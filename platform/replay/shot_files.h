// The files a shot leaves in the shots folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/replay/png.h"

namespace tp::replay {

// The shots folder, held open for the whole run. Every file is first written
// to a fresh temporary file beside it, under a random name, and then renamed
// over its name, so a link or a FIFO planted under a shot's name is replaced,
// never followed, and no cut-short file is ever left under a shot's name.
// SIGINT, SIGTERM or SIGHUP during a write removes the temporary file before
// the signal ends the run.
class ShotFolder {
public:
    ShotFolder() = default;
    ~ShotFolder();
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;

    // Creates the folder and its parents when missing (the folder itself may
    // be a link: the user chose it) and opens it; false with a message if not.
    bool open(const std::string& dir, std::string& error);

    // Writes NAME.txt and NAME.attr (text on view) or NAME.pgm, NAME.p0.pgm and
    // NAME.p1.pgm (graphics on view), and NAME.png in the colours of `palette`
    // (the other files hold colour numbers), removing the other mode's
    // files left by an earlier shot of the same name. NAME must be a valid shot
    // name. False with a message naming the file and the reason.
    bool write(const std::string& name, const Display& d, const Palette& palette, std::string& error);

private:
    bool write_file(const std::string& file, std::string_view data, std::string& error);
    bool remove_file(const std::string& file, std::string& error);
    std::string shown(const std::string& file) const;

    int fd_ = -1;
    std::string dir_;
    // Kept from shot to shot: a file's contents, the picture and the encoder's buffers.
    std::string contents_;
    std::vector<std::uint32_t> picture_;
    PngEncoder png_;
};

}  // namespace tp::replay
