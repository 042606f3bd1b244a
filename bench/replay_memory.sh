#!/bin/sh
# Resident memory of the replay driver does not grow with its script: a 1 KB
# script, a 100 MB script (from a file and through a pipe) and one 50 MB word,
# each measured with /usr/bin/time -v in the same run. Fails when any run
# ends with another status than 0 or keeps more than 30 MB resident.
# Usage: bench/replay_memory.sh [BUILD_DIR]   (default: build; a Release build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
replay="$build/tintpuzzler-replay"
limit_kb=30720
[ -x /usr/bin/time ] || { echo "replay_memory: needs /usr/bin/time (Debian: time)" >&2; exit 2; }
[ -x "$replay" ] || { echo "replay_memory: no $replay" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
# A game at the board: pegs painted, the cursor moved, waits, comments and shots.
row = "k <RIGHT> b <RIGHT> @wait 10 g <LEFT> y # a comment\n@shot peg <HOME> r <END> w\n"
game = "<ENTER> S\n"
end = "<ESC> y E\n"
with open(work + "/small.txt", "w") as f:
    f.write(game + row * ((1024 - len(game) - len(end)) // len(row)) + end)
with open(work + "/long.txt", "w") as f:
    f.write(game)
    chunk = row * 10000
    for _ in range(100 * 1024 * 1024 // len(chunk)):
        f.write(chunk)
    f.write(end)
# One word at the main menu, which passes over keys it does not know.
with open(work + "/word.txt", "w") as f:
    f.write("<ENTER> ")
    for _ in range(50):
        f.write("z" * (1024 * 1024))
    f.write(" E\n")
PY

failed=0
measure() {  # name, how, then the command
    name=$1
    how=$2
    shift 2
    size=$(wc -c <"$work/$name.txt")
    if /usr/bin/time -v -o "$work/time" "$@" >/dev/null 2>"$work/err"; then status=0; else status=$?; fi
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    printf '%-6s %-6s %11s bytes  %6s KB resident  %s  status %s\n' "$name" "$how" "$size" "$rss" "$seconds" "$status"
    if [ "$status" -ne 0 ] || [ "$rss" -gt "$limit_kb" ]; then
        failed=1
        cat "$work/err" >&2
    fi
}
measure small file "$replay" "$work/small.txt"
measure long file "$replay" "$work/long.txt"
measure long pipe sh -c 'cat "$1" | "$2" -' sh "$work/long.txt" "$replay"
measure word file "$replay" "$work/word.txt"
if [ "$failed" -ne 0 ]; then
    echo "replay_memory: a run failed or kept more than $limit_kb KB resident" >&2
    exit 1
fi
