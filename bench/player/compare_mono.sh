#!/usr/bin/env bash
# Our encode + decode round trip of the large player record (20 heroes, 4 skills, 40 counters,
# a 15-unit formation: the peer's UserData_full fixture) against Mono's BinaryFormatter on the
# same record, and our full save (encode + atomic write) with its p99.
# Usage: compare_mono.sh [BUILD_DIR]   (BUILD_DIR defaults to build/default)
# Both sides report wall time and processor time per round trip; on a busy machine the
# processor times are the fairer comparison.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/default}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/MergeFront.exe" "$root/tests/peer/records/Peer.cs"
mono "$work/MergeFront.exe" bench 3000 >"$work/mono.txt"
"$build/bench/mf_bench" --benchmark_filter='BM_UserDataRoundTrip|BM_UserDataFullSave' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/ours.json"
python3 - "$work/mono.txt" "$work/ours.json" <<'PY'
import json, sys
mono = sys.stdin and open(sys.argv[1]).read().split()
mono_wall, mono_cpu = float(mono[1]), float(mono[3])
unit = {"ns": 1, "us": 1e3, "ms": 1e6}
rt = save = None
for b in json.load(open(sys.argv[2]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    if b["run_name"].startswith("BM_UserDataRoundTrip"):
        rt = b
    elif b["run_name"].startswith("BM_UserDataFullSave"):
        save = b
wall = rt["real_time"] * unit[rt["time_unit"]]
cpu = rt["cpu_time"] * unit[rt["time_unit"]]
print(f"round trip of UserData (8966 bytes): Mono {mono_wall/1000:.0f} us wall, {mono_cpu/1000:.0f} us cpu; "
      f"ours {wall/1000:.1f} us wall, {cpu/1000:.1f} us cpu; "
      f"{mono_wall/wall:.0f}x faster by wall time, {mono_cpu/cpu:.0f}x by processor time")
print(f"full save (encode + atomic write): p50 {save['p50_us']:.0f} us, p99 {save['p99_us']:.0f} us")
PY
