#!/bin/sh
# Closing the window, SIGINT and SIGTERM in the middle of things, under Xvfb; $1 is the build folder.
exec python3 "$(dirname "$0")/window_faults_test.py" "$1"
