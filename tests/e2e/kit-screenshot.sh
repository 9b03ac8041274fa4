#!/usr/bin/env bash
# Shows one kit screen in a real window under Xvfb, takes its screenshot and checks it with
# check_screenshot, using the panel rectangle the screen logs:
# kit-screenshot.sh RAILWARDEN CHECKER SCENE DIR
set -u
game="$1" checker="$2" scene="$3" dir="$4"
rm -rf "$dir"
mkdir -p "$dir"
out="$dir/$scene.png" err="$dir/$scene.log"
XDG_STATE_HOME="$dir/state" timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene "$scene" --frames 120 \
  --screenshot "$out" --data-dir "$dir/saves" 2>"$err" >/dev/null
code=$?
if [ "$code" != 0 ]; then echo "railwarden exited with $code:"; cat "$err"; exit 1; fi
rect=$(sed -n "s/.*$scene: image rect \([-0-9 ]*\) colour \([0-9 ]*\).*/\1 \2/p" "$err" | head -n1)
if [ -z "$rect" ]; then echo "the screen did not report its panel rectangle:"; cat "$err"; exit 1; fi
# shellcheck disable=SC2086
"$checker" "$out" $rect || { cat "$err"; exit 1; }
