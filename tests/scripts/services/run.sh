#!/bin/sh
# run.sh MERGEFRONT SCRIPT WORK_DIR SAVE_JSON [REMOTE_JSON] [-- CHECK...]
# Plays SCRIPT headless in a fresh data folder WORK_DIR/data that starts from the player record
# SAVE_JSON ("-" for a new player) and, when REMOTE_JSON is given (not "-"), the remote
# configuration override remote_config.json. Then each CHECK about the data folder must hold:
#   has:FILE:TEXT   FILE exists and holds TEXT      none:FILE   FILE does not exist
set -u
bin=$1; script=$2; work=$3; save=$4; remote=${5:--}
shift 4
[ $# -gt 0 ] && [ "$1" != "--" ] && shift
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
rm -rf "$work"
mkdir -p "$work/data"
if [ "$save" != "-" ]; then
  "$bin" save write UserData "$save" "$work/data/UserDataPath" >/dev/null || exit 1
fi
[ "$remote" != "-" ] && cp "$remote" "$work/data/remote_config.json"
# These runs are about the advertisements after each match: every bonus level's offer counts as
# shown, so the wheel leads straight to the next match.
python3 - "$(dirname "$0")/../../../assets/Managers/GridCreator.json" "$work/data/prefs.json" <<'PY'
import json, sys
grid = json.load(open(sys.argv[1]))
json.dump({"BossLevel%d" % b["level"]: {"int": 1} for b in grid.get("levelBonusDatas", [])},
          open(sys.argv[2], "w"), indent=1)
PY
cd "$work" || exit 1
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$bin" --headless --data-dir "$work/data" --script "$script" >dump.txt 2>log.txt
rc=$?
if [ $rc != 0 ]; then
  echo "$script: exit code $rc"
  tail -5 dump.txt | cut -c1-600
  grep -v '\[info\]' log.txt | tail -20
  exit 1
fi
for check in "$@"; do
  case $check in
    has:*)
      rest=${check#has:}; file=${rest%%:*}; text=${rest#*:}
      grep -q -- "$text" "data/$file" 2>/dev/null || { echo "data/$file does not hold $text"; exit 1; } ;;
    none:*)
      file=${check#none:}
      [ ! -e "data/$file" ] || { echo "data/$file exists"; exit 1; } ;;
  esac
done
