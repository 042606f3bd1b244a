#!/bin/sh
# Start-up, memory, threads, idle CPU and key latency of the game beside
# two minimal SDL2 programs, all under Xvfb.
# Usage: bench/startup/measure.sh [BUILD_DIR]   (default: build; a Release build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
if [ -x "$build/bench/startup/minimal-sdl-default" ]; then
    minimal="$build/bench/startup"
else
    # Not part of this build: build the two programs beside it.
    minimal="$build/startup"
    cmake -S "$here" -B "$minimal" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$minimal" -j 2 >/dev/null
fi
exec python3 "$here/measure.py" --game "$build/tintpuzzler" \
    --minimal-default "$minimal/minimal-sdl-default" \
    --minimal-software "$minimal/minimal-sdl-software"
