#!/usr/bin/env bash
# Builds the Mono peer (NrbfPeer.exe) and runs the peer tests of test_nrbf against it.
# Usage: run.sh TEST_NRBF_BINARY WORK_DIR. Exit 77 (skipped) when Mono is not installed.
set -euo pipefail
test_bin=$1
work=$2
if ! command -v mcs >/dev/null 2>&1 || ! command -v mono >/dev/null 2>&1; then
  echo "nrbf_peer: SKIPPED: Mono's mcs and mono are not installed (scripts/setup installs them)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
mcs -nologo -out:"$work/NrbfPeer.exe" "$here/NrbfPeer.cs"
MF_NRBF_PEER="$work/NrbfPeer.exe" MF_NRBF_PEER_DIR="$work" exec "$test_bin" --gtest_filter='Peer*'
