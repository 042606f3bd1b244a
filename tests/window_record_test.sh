#!/bin/sh
# A game recorded in the real window under Xvfb and replayed; $1 is the build folder.
exec python3 "$(dirname "$0")/window_record_test.py" "$1"
