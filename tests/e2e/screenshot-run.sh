#!/usr/bin/env bash
# Runs BackendTestScene for 120 frames and checks its screenshot with check_screenshot, using
# the image rectangle the scene logs: screenshot-run.sh window|headless RAILWARDEN CHECKER DIR
set -u
mode="$1" game="$2" checker="$3" dir="$4"
mkdir -p "$dir"
out="$dir/$mode.png" err="$dir/$mode.log"
rm -f "$out"
args=(--scene BackendTestScene --frames 120 --screenshot "$out" --data-dir "$dir/data-$mode")
if [ "$mode" = window ]; then
  XDG_STATE_HOME="$dir/state" timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${args[@]}" 2>"$err" >/dev/null
else
  XDG_STATE_HOME="$dir/state" timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$game" --headless --max-speed "${args[@]}" 2>"$err" >/dev/null
fi
code=$?
if [ "$code" != 0 ]; then echo "railwarden exited with $code:"; cat "$err"; exit 1; fi
if [ "$mode" = headless ] && grep -q "no OpenGL context for off-screen drawing" "$err"; then
  echo "no off-screen OpenGL here; nothing to check"; exit 0
fi
rect=$(sed -n 's/.*BackendTestScene: image rect \([-0-9 ]*\) colour \([0-9 ]*\).*/\1 \2/p' "$err" | head -n1)
if [ -z "$rect" ]; then echo "the scene did not report its image rectangle:"; cat "$err"; exit 1; fi
# shellcheck disable=SC2086
"$checker" "$out" $rect || { cat "$err"; exit 1; }
