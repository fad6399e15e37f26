#!/bin/sh
# soak.sh MERGEFRONT WORK_DIR [LEVELS]
# Plays LEVELS (default 300) consecutive matches headless from a new player in one run: buy a
# unit of each kind, merge two equal units when the army has a pair (twice), start, wait for the
# result, take the plain reward, next. Then checks that
# the run ended cleanly (under the sanitizer build that includes the leak check at exit), that
# every match ended at its reward wheel, that the coins and the level are sane and the same in the game and
# in the save file, and that memory after the last match is within 64 MiB of memory after the
# first ten.
set -u
bin=$1; work=$2; levels=${3:-300}
rm -rf "$work"
mkdir -p "$work"
{
  # The soak is about the match loop: it starts with the tutorial finished.
  echo "tutorial done"
  echo "ads ok"
  printf 'until tappable=btnAgree 10\ntap btnAgree\n'
  i=0
  while [ "$i" -lt "$levels" ]; do
    i=$((i + 1))
    printf 'until scene=GameScene 30\nuntil loading=false 10\nuntil state=Prepare 30\n'
    # Shown level 5 brings the card screen up once by itself.
    printf 'close PopupCard\nwait 0.5\n'
    # A merge into a tier never owned before announces it, and its coins fly in.
    printf 'buy melee\nbuy range\nmerge\nmerge\nclose PopupNewCharacter\nuntil tappable=btnPlay 10\ntap btnPlay\nuntil state=Win|Lose 600\n'
    printf 'until popup=PopupSpin 15\nwait 2.5\ntap btnNoThanks\nuntil nopopup 15\n'
    [ "$i" = 10 ] && echo dump
  done
  printf 'until scene=GameScene 30\nuntil loading=false 10\ndump\n'
} >"$work/soak.mfs"
# The soak plays the plain loop: every bonus level's offer is marked as shown already, so the
# wheel always leads to the next match.
mkdir -p "$work/data"
python3 - "$(dirname "$0")/../../assets/Managers/GridCreator.json" "$work/data/prefs.json" <<'PY'
import json, sys
grid = json.load(open(sys.argv[1]))
prefs = {"BossLevel%d" % b["level"]: {"int": 1} for b in grid.get("levelBonusDatas", [])}
json.dump(prefs, open(sys.argv[2], "w"), indent=1)
PY
start=$(date +%s)
# Under AddressSanitizer freed memory waits in a quarantine (256 MiB by default) that would read
# as growth; a small one keeps the memory figure about the game.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}quarantine_size_mb=8" \
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$bin" --headless --data-dir "$work/data" --seed 11 --script "$work/soak.mfs" \
  >"$work/dump.txt" 2>"$work/log.txt"
rc=$?
end=$(date +%s)
if [ "$rc" != 0 ]; then
  echo "soak: exit code $rc after $((end - start)) s"
  grep -v '\[info\]' "$work/log.txt" | tail -n 30
  exit 1
fi
"$bin" save dump "$work/data/UserDataPath" >"$work/save.json" || exit 1
python3 - "$work/dump.txt" "$work/save.json" "$levels" "$((end - start))" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
save = json.load(open(sys.argv[2]))
levels, seconds = int(sys.argv[3]), sys.argv[4]
early, last = lines[0], lines[-1]
items = save["items"]
def item(name):
    return items.get(name, 0)
problems = []
if not 0 <= last["gold"] < 2**31 or last["gold"] != item("Gold"):
    problems.append(f"coins {last['gold']} in the game, {item('Gold')} in the save")
# Every match ended at the wheel (the script waits for it), and only a win moves the level on.
if last["level"] != item("PlayingLevel") or not 0 < last["level"] <= levels:
    problems.append(f"level {last['level']} in the game, {item('PlayingLevel')} in the save, "
                    f"after {levels} matches")
grown = last["rssKiB"] - early["rssKiB"]
if grown > 64 * 1024:
    problems.append(f"memory grew by {grown} KiB from the tenth match to the last")
print(f"soak: {levels} matches in {seconds} s: level {last['level']}, "
      f"{last['gold']} coins, memory {early['rssKiB']} -> {last['rssKiB']} KiB")
for p in problems:
    print("soak: " + p)
sys.exit(1 if problems else 0)
PY
