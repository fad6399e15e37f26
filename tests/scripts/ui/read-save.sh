#!/bin/sh
# read-save.sh REPO DATA_DIR [PATTERN]: hands the save files a headless run wrote to the
# BinaryFormatter peer (tests/peer/read-save.sh) and, when PATTERN is given, checks that the
# peer's report matches it (the values the run left). Exit 77 (skipped) while that peer entry
# does not exist or Mono is missing.
set -u
repo=$1; data=$2; want=${3:-}
peer="$repo/tests/peer/read-save.sh"
if [ ! -f "$peer" ]; then
  echo "read-save: SKIPPED: $peer does not exist yet"
  exit 77
fi
if [ ! -f "$data/UserDataPath" ]; then
  echo "read-save: $data holds no UserDataPath (did the loop run?)"
  exit 1
fi
out=$(bash "$peer" "$data")
rc=$?
echo "$out"
[ $rc = 0 ] || exit $rc
if [ -n "$want" ] && ! printf '%s\n' "$out" | grep -Eq -- "$want"; then
  echo "read-save: the peer's report does not match: $want"
  exit 1
fi
exit 0
