#!/bin/sh
# The real window under Xvfb, typed at with xdotool; $1 is the build folder.
exec python3 "$(dirname "$0")/window_test.py" "$1"
