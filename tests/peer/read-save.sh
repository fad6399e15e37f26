#!/usr/bin/env bash
# Makes Mono's BinaryFormatter read every save file in a game's data folder (UserDataPath,
# TimeSchedulePath, CollectionManagerPath, ShopManagerPath, DailyRewardPersistentDataPath,
# SpinTalentManagerPath; whichever are there) and checks each holds its record type.
# Usage: tests/peer/read-save.sh DATA_DIR
# Prints one line per file; exits 0 when all read, 1 when one fails or none is there, 2 on a
# usage error, 77 when Mono (mcs, mono; installed by scripts/setup) is missing.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 DATA_DIR" >&2
  exit 2
fi
if ! command -v mcs >/dev/null 2>&1 || ! command -v mono >/dev/null 2>&1; then
  echo "read-save: SKIPPED: Mono's mcs and mono are not installed (scripts/setup installs them)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The output's name gives the assembly its name, "MergeFront", as the save files record it.
mcs -nologo -out:"$work/MergeFront.exe" "$here/records/Peer.cs"
mono "$work/MergeFront.exe" read "$1"
