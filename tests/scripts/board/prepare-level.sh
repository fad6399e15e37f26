#!/bin/sh
# prepare-level.sh MERGEFRONT DATA_DIR LEVEL
# Makes a new player's save in DATA_DIR and moves it to LEVEL through the save tool.
set -eu
bin=$1; dir=$2; level=$3
rm -rf "$dir"
mkdir -p "$dir"
printf 'until tappable=btnAgree 10\ntap btnAgree\nuntil state=Prepare 10\nquit\n' |
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --headless --script - --data-dir "$dir" \
        --screen 720x1280 2>/dev/null
"$bin" save dump "$dir/UserDataPath" >"$dir/user.json"
grep -q '"PlayingLevel": 0,' "$dir/user.json"
sed "s/\"PlayingLevel\": 0,/\"PlayingLevel\": $level,/" "$dir/user.json" >"$dir/user-$level.json"
"$bin" save write UserData "$dir/user-$level.json" "$dir/UserDataPath"
