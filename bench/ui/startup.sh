#!/bin/sh
# Start-up to the first interactive frame, headless: the wall time of a run that boots, loads
# the battle scene, waits for the loading overlay to go and taps a buy button (so the HUD takes
# input), then quits. Median of N runs, first-launch (fresh data folder) and returning player.
# Usage: bench/ui/startup.sh [BUILD_DIR] [N]
set -eu
build=${1:-build/default}
n=${2:-11}
bin="$build/mergefront"
[ -x "$bin" ] || { echo "no $bin (build first)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'until scene=GameScene 10\nuntil loading=false 10\ntap btnBuyMeele\nquit\n' > "$tmp/start.mfs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# One timed run; a run that fails (any exit code but 0) fails the benchmark with its messages.
run() {  # $1: data dir; appends milliseconds to $tmp/times
    s=$(date +%s%N)
    rc=0
    "$bin" --headless --data-dir "$1" --seed 1 --script "$tmp/start.mfs" > /dev/null 2> "$tmp/err" || rc=$?
    e=$(date +%s%N)
    if [ "$rc" != 0 ]; then
        echo "startup: a run exited with $rc:" >&2
        tail -n 5 "$tmp/err" >&2
        exit 1
    fi
    echo $(( (e - s) / 1000000 )) >> "$tmp/times"
}
median() { sort -n "$tmp/times" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: > "$tmp/times"
for i in $(seq "$n"); do rm -rf "$tmp/d"; run "$tmp/d"; done
fresh=$(median)
run "$tmp/keep"
: > "$tmp/times"
for i in $(seq "$n"); do run "$tmp/keep"; done
again=$(median)
echo "start to first interactive frame (headless, median of $n): first launch ${fresh} ms, returning player ${again} ms"
