#!/usr/bin/env bash
# The save files against Mono's BinaryFormatter, both directions, for every record type:
# Mono writes each fixture, our side reads it into equal values and writes its own file, Mono
# reads ours into equal values and compares the bytes with its own.
# Usage: run.sh TEST_PLAYER_BINARY WORK_DIR. Exit 77 (skipped) when Mono is not installed.
set -euo pipefail
test_bin=$1
work=$2
if ! command -v mcs >/dev/null 2>&1 || ! command -v mono >/dev/null 2>&1; then
  echo "records_peer: SKIPPED: Mono's mcs and mono are not installed (scripts/setup installs them)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
# The output's name gives the assembly its name, "MergeFront", as the save files record it.
mcs -nologo -out:"$work/MergeFront.exe" "$here/Peer.cs"
mono "$work/MergeFront.exe" write "$work"
MF_PEER_DIR="$work" "$test_bin" --gtest_filter='RecordPeer.*'
mono "$work/MergeFront.exe" check "$work"
# The data-folder entry (tests/peer/read-save.sh) on a folder of our files under their save
# names, then on one with a damaged save, which it must refuse.
data="$work/data"
mkdir -p "$data"
cp "$work/UserData_full.ours.bin" "$data/UserDataPath"
cp "$work/ScheduleTask_list.ours.bin" "$data/TimeSchedulePath"
cp "$work/CollectionData.ours.bin" "$data/CollectionManagerPath"
cp "$work/UserShopData.ours.bin" "$data/ShopManagerPath"
cp "$work/DailyRewardPersistentData.ours.bin" "$data/DailyRewardPersistentDataPath"
cp "$work/UserSpinTalent.ours.bin" "$data/SpinTalentManagerPath"
bash "$here/../read-save.sh" "$data"
head -c 300 "$work/UserData_full.ours.bin" > "$data/UserDataPath"
if bash "$here/../read-save.sh" "$data"; then
  echo "records_peer: read-save.sh accepted a truncated UserDataPath"
  exit 1
fi
echo "records_peer: read-save.sh refused the truncated save, as it should"
