#!/bin/sh
# speed.sh MERGEFRONT WORK_DIR
# Plays speed.mfs from the strong army's save with seed 5, once with the battle speed x1 and
# once with x2 stored: the battle must end at the same game time with the same army left, and
# take half the real time at x2.
set -u
bin=$1; work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
for speed in 1 2; do
  d="$work/x$speed"
  mkdir -p "$d"
  "$bin" save write UserData "$here/strong-army.json" "$d/UserDataPath" >/dev/null || exit 1
  printf '{"Battle Speed": {"int": %s}}\n' "$speed" >"$d/prefs.json"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$bin" --headless --seed 5 --data-dir "$d" --script "$here/speed.mfs" >"$d/dump.txt" 2>"$d/log.txt" ||
    { echo "x$speed: exit code $?"; tail -3 "$d/dump.txt" | cut -c1-400; exit 1; }
done
python3 - "$work/x1/dump.txt" "$work/x2/dump.txt" <<'PY'
import json, sys
def run(path):
    start, end = [json.loads(l) for l in open(path) if l.startswith("{")]
    return (end["time"] - start["time"], end["realTime"] - start["realTime"], end["state"],
            end.get("armyHp"), end["timeScale"])
g1, r1, s1, hp1, t1 = run(sys.argv[1])
g2, r2, s2, hp2, t2 = run(sys.argv[2])
print("x1: %.3f s of game time, %.3f s real; x2: %.3f s of game time, %.3f s real; ratio %.3f"
      % (g1, r1, g2, r2, r2 / r1))
ok = (s1, hp1) == (s2, hp2) and abs(g1 - g2) < 1e-6 and abs(r2 / r1 - 0.5) < 0.02
ok = ok and t1 == 1 and t2 == 2
if not ok:
    print("differs: x1", s1, hp1, t1, "x2", s2, hp2, t2)
sys.exit(0 if ok else 1)
PY
