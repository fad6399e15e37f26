#!/bin/sh
# pace.sh MERGEFRONT WORK_DIR MAX_CLAIM_S MAX_NOTHANKS_S [SPEED]
# Plays pace.mfs headless from the strong army's save and prints, for the wheel's claim and its
# "No thanks", the real seconds (what a window's player waits) from the battle's end to the
# next board that can be played, and the part of it before the wheel can be pressed. Fails
# when a route takes longer than its limit. SPEED (1 or 2) is the stored battle speed.
set -u
bin=$1; work=$2; max_claim=$3; max_nothanks=$4; speed=${5:-1}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"
"$bin" save write UserData "$here/strong-army.json" "$work/data/UserDataPath" >/dev/null || exit 1
# Every bonus level's offer counts as shown: the wheel leads straight to the next board.
python3 - "$here/../../../assets/Managers/GridCreator.json" "$work/data/prefs.json" "$speed" <<'PY'
import json, sys
grid = json.load(open(sys.argv[1]))
prefs = {"BossLevel%d" % b["level"]: {"int": 1} for b in grid.get("levelBonusDatas", [])}
prefs["Battle Speed"] = {"int": int(sys.argv[3])}
json.dump(prefs, open(sys.argv[2], "w"), indent=1)
PY
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$bin" --headless --data-dir "$work/data" --script "$here/pace.mfs" >"$work/dump.txt" 2>"$work/log.txt"
rc=$?
if [ $rc != 0 ]; then
  echo "pace.mfs: exit code $rc"
  tail -3 "$work/dump.txt" | cut -c1-400
  grep -v '\[info\]' "$work/log.txt" | tail -10
  exit 1
fi
python3 - "$work/dump.txt" "$max_claim" "$max_nothanks" <<'PY'
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
assert len(dumps) == 6, len(dumps)
ok = True
for name, (end, wheel, board), limit in (("claim", dumps[0:3], float(sys.argv[2])),
                                         ("no thanks", dumps[3:6], float(sys.argv[3]))):
    # Real seconds (what a player waits); the steps run are the same at x1.
    total = board["realTime"] - end["realTime"]
    print("%-9s battle end -> next board %.2f s (wheel ready after %.2f s), %d steps, limit %.1f s"
          % (name, total, wheel["realTime"] - end["realTime"], board["frame"] - end["frame"], limit))
    ok = ok and total <= limit
sys.exit(0 if ok else 1)
PY
