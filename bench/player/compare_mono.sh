#!/usr/bin/env bash
# Our encode + decode round trip of the large player record against Mono's BinaryFormatter on
# the same record (the peer's UserData_full fixture). Usage: compare_mono.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/default}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/MergeFront.exe" "$root/tests/peer/records/Peer.cs"
mono_ns=$(mono "$work/MergeFront.exe" bench 3000 | awk '{print $2}')
ours_ns=$("$build/bench/mf_bench" --benchmark_filter=BM_UserDataRoundTrip --benchmark_format=json \
  | python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["real_time"] * {"ns":1,"us":1e3,"ms":1e6}[b["time_unit"]])')
python3 - "$mono_ns" "$ours_ns" <<'PY'
import sys
mono, ours = float(sys.argv[1]), float(sys.argv[2])
print(f"round trip of UserData: Mono {mono/1000:.1f} us, ours {ours/1000:.2f} us, {mono/ours:.0f}x faster")
PY
