#!/bin/sh
# every-content-file.sh MERGEFRONT ASSETS WORK_DIR
# Every content file is checked: for each JSON file under ASSETS, a copy of the content whose
# file holds a number instead of its data must fail --check-content with an error naming that
# file, and the game must refuse to start on it. A new content file that no check reads fails
# here.
set -u
bin=$1; assets=$2; work=$3
rm -rf "$work"
mkdir -p "$work"
cp -R "$assets" "$work/a"
failed=0
n=0
for f in $(cd "$assets" && find . -name '*.json' | sed 's|^\./||' | sort); do
  n=$((n + 1))
  cp "$work/a/$f" "$work/keep.json"
  echo 5 >"$work/a/$f"
  "$bin" --assets "$work/a" --check-content 2>"$work/err" >/dev/null
  rc=$?
  if [ "$rc" != 1 ] || ! grep -qF "$f" "$work/err" || grep -q "validation stopped" "$work/err"; then
    echo "FAIL $f: a number for its data gave exit $rc: $(head -n 2 "$work/err")"
    failed=1
  fi
  printf 'quit\n' | SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$bin" --assets "$work/a" --headless --data-dir "$work/data" --script - >/dev/null 2>&1
  rc=$?
  [ "$rc" = 2 ] || { echo "FAIL $f: the game started on it (exit $rc)"; failed=1; }
  cp "$work/keep.json" "$work/a/$f"
done
echo "$n content files"
exit $failed
