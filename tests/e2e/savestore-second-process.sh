#!/usr/bin/env bash
# Starts one run and, while it plays, a second on the same data folder: the second must say in
# one error line which folder is taken and to pass --data-dir, and exit 1, leaving its state-hash
# file as it was; the first plays on and exits 0, after which the folder is free again:
# savestore-second-process.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
first_err=$(mktemp)
err=$(mktemp)
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  rm -f "$first_err" "$err"
}
trap cleanup EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

# Real-time frames: it plays until told to stop.
"$exe" --headless --frames 100000 --data-dir "$data/saves" 2>"$first_err" >/dev/null &
first=$!
for _ in $(seq 600); do
  [ "$(cat "$data/saves/railwarden.lock" 2>/dev/null)" = "$first" ] && break
  kill -0 "$first" 2>/dev/null || fail "the first run ended early:" "$first_err"
  sleep 0.1
done
[ "$(cat "$data/saves/railwarden.lock" 2>/dev/null)" = "$first" ] || fail "the first run never took the folder:" "$first_err"

printf 'lines of an earlier run\n' >"$data/hashes.txt"
"$exe" --headless --max-speed --frames 10 --data-dir "$data/saves" --state-hash "$data/hashes.txt" 2>"$err" >/dev/null
code=$?
[ "$(cat "$data/hashes.txt")" = "lines of an earlier run" ] || fail "the refused run emptied its state-hash file:" "$err"
[ "$code" = 1 ] || fail "the second run exited $code, expected 1:" "$err"
[ "$(grep -c '^error' "$err")" = 1 ] || fail "expected one error line:" "$err"
line=$(grep '^error' "$err")
case "$line" in *"$data/saves"*--data-dir*) ;; *) fail "the error line does not name the folder and --data-dir:" "$err" ;; esac
kill -0 "$first" 2>/dev/null || fail "the first run stopped when the second was refused:" "$first_err"

kill -TERM "$first"
wait "$first"
code=$?
first=""
[ "$code" = 0 ] || fail "the first run exited $code after SIGTERM:" "$first_err"
"$exe" --headless --max-speed --frames 10 --data-dir "$data/saves" 2>"$err" >/dev/null ||
  fail "the folder is still refused after the first run ended:" "$err"
exit 0
