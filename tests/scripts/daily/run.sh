#!/bin/sh
# run.sh MERGEFRONT WORK_DIR CLOCK SCRIPT [WANT_RC]
# Plays SCRIPT headless on the data folder WORK_DIR/data (kept from run to run, so a group of
# scripts plays one player's days), with the wall clock starting at CLOCK and the screenshots in
# WORK_DIR; passes when the exit code is WANT_RC (default 0).
set -u
bin=$1; work=$2; clock=$3; script=$4; want=${5:-0}
mkdir -p "$work/data"
cd "$work" || exit 1
name=$(basename "$script" .mfs)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$bin" --headless --data-dir "$work/data" --screen 720x1280 --seed 7 --clock "$clock" \
  --script "$script" >"$name.out" 2>"$name.log"
rc=$?
if [ "$rc" != "$want" ]; then
  echo "$script: exit code $rc, wanted $want"
  grep -v '\[info\]' "$name.log" | tail -20
  exit 1
fi
exit 0
