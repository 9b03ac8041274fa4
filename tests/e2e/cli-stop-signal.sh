#!/usr/bin/env bash
# Sends SIGNAL to a running game once it has started and expects a clean stop: exit code 0 and
# the log's stop line: cli-stop-signal.sh SIGNAL RAILWARDEN DATA_DIR
set -u
signal="$1" exe="$2" data="$3"
rm -rf "$data"
mkdir -p "$data"
err="$data/stderr"
fail() { echo "$1"; cat "$err"; exit 1; }
XDG_STATE_HOME="$data/state" "$exe" --headless --frames 1000000 --scene BackendTestScene --data-dir "$data/saves" \
  </dev/null 2>"$err" >/dev/null &
game=$!
# The handlers are in place once the log names the data folder.
for _ in $(seq 300); do
  grep -qF "data folder:" "$err" && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
grep -qF "data folder:" "$err" || { kill -KILL "$game" 2>/dev/null; fail "the game did not start:"; }
sleep 0.5
kill -"$signal" "$game"
wait "$game"
code=$?
[ "$code" = 0 ] || fail "expected exit code 0 after SIG$signal, got $code:"
grep -qE "stopped after [0-9]+ frames" "$err" || fail "no stop line after SIG$signal:"
exit 0
