#!/usr/bin/env bash
# Starts one kit screen headless for a few hundred frames and checks that it ran cleanly: exit
# code 0, the screen's "built" line, and no error or exception line on standard error:
# kit-scene.sh RAILWARDEN SCENE DATA_DIR
set -u
game="$1" scene="$2" data="$3"
rm -rf "$data"
mkdir -p "$data"
err="$data/run.log"
XDG_STATE_HOME="$data/state" timeout 120 "$game" --headless --max-speed --frames 400 --seed 5 --scene "$scene" \
  --data-dir "$data/saves" 2>"$err" >/dev/null
code=$?
if [ "$code" != 0 ]; then echo "railwarden --scene $scene exited with $code:"; cat "$err"; exit 1; fi
grep -qF "$scene: screen built" "$err" || { echo "the $scene screen was not built:"; cat "$err"; exit 1; }
if grep -qE '^(error|exception): ' "$err"; then echo "the $scene run logged errors:"; cat "$err"; exit 1; fi
exit 0
