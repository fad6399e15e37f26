#!/usr/bin/env bash
# `mergefront save dump|write` over every record type: each of Mono's fixture files dumps to
# JSON, the JSON writes back to the same bytes (the files with null lists come back with empty
# ones, so only their JSON is compared), and every damaged file or bad JSON gives exit 1 with
# one line on stderr. Usage: save-tool.sh MERGEFRONT_BINARY WORK_DIR
set -euo pipefail
bin=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mono_dir="$here/../data/player/mono"
rm -rf "$work"
mkdir -p "$work"
failed=0

for f in "$mono_dir"/*.mono.bin; do
  name=$(basename "$f" .mono.bin)
  type=${name%%_*}
  "$bin" save dump "$f" >"$work/$name.json"
  "$bin" save write "$type" "$work/$name.json" "$work/$name.bin"
  "$bin" save dump "$work/$name.bin" >"$work/$name.again.json"
  if ! cmp -s "$work/$name.json" "$work/$name.again.json"; then
    echo "FAIL $name: the written file dumps differently"
    diff "$work/$name.json" "$work/$name.again.json" | head -5
    failed=1
  elif [[ $name != *_nulls ]] && ! cmp -s "$f" "$work/$name.bin"; then
    echo "FAIL $name: written from its dump, the file differs from Mono's"
    failed=1
  else
    echo "ok   $name ($type)"
  fi
done

# OUT that is not a regular file keeps its kind: a link stays a link (the file it points to gets
# the record), a pipe is written to as it is, never replaced by a regular file.
src="$work/UserData_full.bin"
cp "$src" "$work/target.bin"
ln -s target.bin "$work/link.bin"
"$bin" save write UserData "$work/UserData_full.json" "$work/link.bin"
if [ ! -L "$work/link.bin" ] || ! cmp -s "$src" "$work/target.bin"; then
  echo "FAIL writing through a link: the link was replaced or its file not written"; failed=1
else
  echo "ok   OUT is a link"
fi
mkfifo "$work/pipe"
cat "$work/pipe" >"$work/from-pipe" &
reader=$!
"$bin" save write UserData "$work/UserData_full.json" "$work/pipe"
wait "$reader"
if [ ! -p "$work/pipe" ] || ! cmp -s "$src" "$work/from-pipe"; then
  echo "FAIL writing to a pipe: the pipe was replaced or its reader got other bytes"; failed=1
else
  echo "ok   OUT is a pipe"
fi
ln -s nowhere "$work/dangling"

# Each case must fail with exit 1 and exactly one line saying what is wrong.
head -c 500 "$mono_dir/UserData_full.mono.bin" >"$work/truncated"
: >"$work/empty"
mkdir -p "$work/folder"
printf 'not a save file at all' >"$work/foreign"
printf '{"items": ' >"$work/syntax.json"
printf '{"items": {"Gold": "x"}}' >"$work/type.json"
printf '{"spinCount": 1, "spinFree": true, "extra": 2}' >"$work/field.json"
printf '{"items": {"NoSuch": 3}}' >"$work/item.json"
expect_error() {
  local what=$1 pattern=$2
  shift 2
  local rc=0
  "$bin" save "$@" >/dev/null 2>"$work/stderr" || rc=$?
  local lines
  lines=$(wc -l <"$work/stderr")
  if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q -- "$pattern" "$work/stderr"; then
    echo "FAIL $what: exit $rc, $lines lines: $(cat "$work/stderr")"
    failed=1
  else
    echo "ok   $what: $(cat "$work/stderr")"
  fi
}
expect_error "truncated file" "truncated" dump "$work/truncated"
expect_error "empty file" "empty" dump "$work/empty"
expect_error "missing file" "no such file" dump "$work/none"
expect_error "folder" "not a file" dump "$work/folder"
expect_error "foreign file" "not a save file" dump "$work/foreign"
expect_error "foreign stream" "not a save record" dump "$here/../data/player/foreign_dictionary.bin"
expect_error "JSON syntax" "not JSON" write UserData "$work/syntax.json" "$work/out"
expect_error "wrong JSON type" "/items/Gold" write UserData "$work/type.json" "$work/out"
expect_error "unknown field" "extra" write UserSpinTalent "$work/field.json" "$work/out"
expect_error "unknown ItemID" "NoSuch" write UserData "$work/item.json" "$work/out"
expect_error "unknown record type" "Foo" write Foo "$work/field.json" "$work/out"
expect_error "missing JSON" "cannot open" write UserSpinTalent "$work/none.json" "$work/out"
expect_error "OUT is a folder" "is a folder" write UserData "$work/UserData_full.json" "$work/folder"
expect_error "OUT links to nothing" "a link to nothing" write UserData "$work/UserData_full.json" "$work/dangling"
[ -d "$work/folder" ] && [ -L "$work/dangling" ] || { echo "FAIL a refused OUT changed kind"; failed=1; }
[ ! -e "$work/out" ] || { echo "FAIL a failed write left $work/out behind"; failed=1; }
exit $failed
