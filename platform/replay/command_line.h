// tintpuzzler-replay's command line: reads the options and the script,
// runs the program on them and reports, with the streams of a process
// handed in, so that tests run it in-process as the program runs it.
#pragma once

#include <cstdio>

#include "platform/backend.h"

namespace tp::replay {

struct Streams {
    std::FILE* in;   // the script, when it is "-"
    std::FILE* out;  // the help text
    std::FILE* err;  // one line for whatever went wrong
};

// The whole of tintpuzzler-replay's main for any program. Returns the exit
// status: the program's own, 3 when the script ran out of keys, 2 for a
// usage error, a malformed script or a file that could not be read or written.
int main_with(Program program, int argc, const char* const* argv, const Streams& streams);

}  // namespace tp::replay
