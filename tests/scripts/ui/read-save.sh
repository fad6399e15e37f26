#!/bin/sh
# read-save.sh REPO DATA_DIR: hands the save files a headless run wrote to the BinaryFormatter
# peer (tests/peer/read-save.sh). Exit 77 (skipped) while that peer entry does not exist.
set -u
repo=$1; data=$2
peer="$repo/tests/peer/read-save.sh"
if [ ! -f "$peer" ]; then
  echo "read-save: SKIPPED: $peer does not exist yet"
  exit 77
fi
if [ ! -f "$data/UserDataPath" ]; then
  echo "read-save: $data holds no UserDataPath (did the loop run?)"
  exit 1
fi
exec bash "$peer" "$data"
