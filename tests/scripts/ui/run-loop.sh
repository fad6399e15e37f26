#!/bin/sh
# run-loop.sh MERGEFRONT PNG_PICTURE SCRIPT WORK_DIR [SAVE_JSON|-] [PREFS_JSON]
# Plays SCRIPT headless in a fresh data folder WORK_DIR/data (starting from the player record
# SAVE_JSON and the preferences PREFS_JSON when given), with the screenshots in WORK_DIR; then
# checks that every screenshot holds a real picture. The data folder stays for the save-file
# peer that reads it. MF_SCREEN (WxH), when set, is the screen the run plays on.
set -u
bin=$1; pic=$2; script=$3; work=$4; save=${5:-}; prefs=${6:-}
[ "$save" = "-" ] && save=""
rm -rf "$work"
mkdir -p "$work/data"
if [ -n "$save" ]; then
  "$bin" save write UserData "$save" "$work/data/UserDataPath" || exit 1
fi
[ -n "$prefs" ] && cp "$prefs" "$work/data/prefs.json"
cd "$work" || exit 1
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$bin" --headless --data-dir "$work/data" ${MF_SCREEN:+--screen "$MF_SCREEN"} \
  --script "$script" >dump.txt 2>log.txt
rc=$?
if [ $rc != 0 ]; then
  echo "$script: exit code $rc"
  grep -v '\[info\]' log.txt | tail -20
  exit 1
fi
set -- *.png
if [ ! -e "$1" ]; then
  echo "$script: took no screenshots"
  exit 1
fi
"$pic" "$@"
