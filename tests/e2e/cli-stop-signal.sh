#!/usr/bin/env bash
# Sends SIGNAL to a running game once it has started. HOW says how the game got the signal from
# its caller: "default" (as from a terminal, where Ctrl-C or a hang-up stops it) expects a clean
# stop, exit code 0 and the log's stop line; "ignored" (as under nohup, or a shell's background
# job) expects the game to run on, and then to stop cleanly on SIGTERM:
#   cli-stop-signal.sh SIGNAL HOW RAILWARDEN DATA_DIR
set -u
signal="$1" how="$2" exe="$3" data="$4"
rm -rf "$data"
mkdir -p "$data"
err="$data/stderr"
fail() { echo "$1"; cat "$err"; exit 1; }
# A background job of this script would inherit SIGINT ignored, whatever its caller had.
case "$how" in
  default) disposition=--default-signal="$signal" ;;
  ignored) disposition=--ignore-signal="$signal" ;;
  *) echo "cli-stop-signal.sh: HOW is default or ignored, not '$how'"; exit 2 ;;
esac
XDG_STATE_HOME="$data/state" env "$disposition" "$exe" --headless --frames 1000000 --scene BackendTestScene \
  --data-dir "$data/saves" </dev/null 2>"$err" >/dev/null &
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
if [ "$how" = ignored ]; then
  sleep 1
  kill -0 "$game" 2>/dev/null || { wait "$game"; fail "SIG$signal, inherited as ignored, stopped the game (exit code $?):"; }
  grep -qE "stopped after [0-9]+ frames" "$err" && fail "the game stopped on SIG$signal, inherited as ignored:"
  kill -TERM "$game"
fi
wait "$game"
code=$?
[ "$code" = 0 ] || fail "expected exit code 0 after SIG$signal, got $code:"
grep -qE "stopped after [0-9]+ frames" "$err" || fail "no stop line after SIG$signal:"
exit 0
