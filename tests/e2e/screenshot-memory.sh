#!/usr/bin/env bash
# A headless run that keeps its last frame for --screenshot draws every frame off-screen; the
# driver must not keep them all. One autoplayed level stays under a resident size of 1 GB (it
# held 1.8 GB when the frames were never flushed): screenshot-memory.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
export XDG_STATE_HOME="$data/state"
"$exe" --headless --autoplay --max-speed --levels 1 --seed 1 --data-dir "$data/saves" \
  --screenshot "$data/last.png" >/dev/null 2>"$data/err.log" &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  [ -n "$rss" ] && [ "$rss" -gt "$peak" ] && peak=$rss
  sleep 0.2
done
wait "$pid"
code=$?
[ "$code" = 0 ] || { echo "the run ended with exit code $code"; cat "$data/err.log"; exit 1; }
[ -s "$data/last.png" ] || { echo "no screenshot was written"; exit 1; }
echo "peak resident size: $((peak / 1024)) MB"
[ "$peak" -lt 1048576 ] || { echo "the resident size reached $((peak / 1024)) MB"; exit 1; }
exit 0
