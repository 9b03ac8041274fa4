#!/usr/bin/env bash
# Checks with the dynamic loader's own trace which libraries a run loads: a plain headless run
# loads none of SDL2, OpenGL, EGL, X11, the sound libraries or libcurl; a headless run that
# writes a screenshot loads SDL2 and the GL driver, and only then.
# libraries-on-demand.sh RAILWARDEN DIR
set -u
game="$1" dir="$2"
rm -rf "$dir"
mkdir -p "$dir"
optional='lib(SDL2|GL|EGL|epoxy|X11|xcb|wayland|asound|pulse|curl|ssl|gnutls)'

# Every library the loader opened, by path, from its trace files (one per process).
loaded() {
  cat "$1".* 2>/dev/null | sed -n 's/.*file=\([^ ]*\) \[0\];  generating link map.*/\1/p; s/.*file=\([^ ]*\) \[[0-9]*\];  dynamically loaded by.*/\1/p' | sort -u
}

run() {
  local name="$1"; shift
  XDG_STATE_HOME="$dir/state" LD_DEBUG=files LD_DEBUG_OUTPUT="$dir/$name.trace" timeout 120 \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --headless --max-speed --frames 30 \
    --data-dir "$dir/data-$name" "$@" 2>"$dir/$name.log" >/dev/null
  local code=$?
  if [ "$code" != 0 ]; then echo "railwarden exited with $code:"; cat "$dir/$name.log"; exit 1; fi
  loaded "$dir/$name.trace" >"$dir/$name.libraries"
  if [ ! -s "$dir/$name.libraries" ]; then echo "the loader wrote no trace for the $name run"; exit 1; fi
}

run plain
if grep -E "$optional" "$dir/plain.libraries"; then
  echo "a plain headless run loaded the libraries above, which only a window, sound or a fetch needs"; exit 1
fi

run screenshot --screenshot "$dir/shot.png"
if grep -q "no OpenGL context for off-screen drawing" "$dir/screenshot.log"; then
  echo "no off-screen OpenGL here; the plain run was checked"; exit 0
fi
if ! grep -q 'libSDL2' "$dir/screenshot.libraries"; then
  echo "drawing off-screen did not load SDL2 (is the trace read right?):"; cat "$dir/screenshot.libraries"; exit 1
fi
exit 0
