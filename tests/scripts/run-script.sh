#!/bin/sh
# run-script.sh WANT_RC STDOUT_PATTERN STDERR_PATTERN STDIN_FILE -- COMMAND...
# Runs COMMAND with STDIN_FILE on its stdin ("-": nothing); passes when its exit code is WANT_RC
# and its stdout / stderr match the extended regular expressions ("-" skips a check).
set -u
want=$1; out_pat=$2; err_pat=$3; stdin=$4; shift 4
[ "$1" = "--" ] && shift
[ "$stdin" = "-" ] && stdin=/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$@" <"$stdin" >"$tmp/out" 2>"$tmp/err"
rc=$?
ok=1
if [ "$rc" != "$want" ]; then echo "exit code $rc, wanted $want"; ok=0; fi
if [ "$out_pat" != "-" ] && ! grep -Eq -- "$out_pat" "$tmp/out"; then echo "stdout does not match: $out_pat"; ok=0; fi
if [ "$err_pat" != "-" ] && ! grep -Eq -- "$err_pat" "$tmp/err"; then echo "stderr does not match: $err_pat"; ok=0; fi
if [ $ok = 0 ]; then
  echo "--- stdout"; cat "$tmp/out"; echo "--- stderr"; cat "$tmp/err"; exit 1
fi
exit 0
