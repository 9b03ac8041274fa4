#!/usr/bin/env bash
# A state-hash file that would overwrite the player's files, or block the start, is refused with
# exit code 2 before anything is written, and the file is left as it was: the save store named
# as the file, through a linked folder, a symbolic link or a hard link, the log file, the remote
# configuration, and a named pipe that nothing reads (refused at once, not waited on). A pipe
# with a reader gets the lines: state-hash-files.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data/saves" "$data/state/railwarden"
err="$data/err.log"
fail() { echo "$1"; cat "$err"; exit 1; }
export XDG_STATE_HOME="$data/state"
# A whole level takes a sanitizer build many times longer; the test's own limit bounds the whole.
level_limit=300

# refused FILE, text standard error must hold
# refused FILE, text standard error must hold [further flags]
check() {
  local file="$1" needle="$2" before=""
  shift 2
  [ -f "$file" ] && before=$(sha256sum <"$file")
  timeout 20 "$exe" --headless --max-speed --autoplay --levels 1 --data-dir "$data/saves" --state-hash "$file" \
    "$@" 2>"$err" >/dev/null
  local code=$?
  [ "$code" = 2 ] || fail "--state-hash $file: exit code $code, expected 2:"
  grep -q -- "$needle" "$err" || fail "--state-hash $file: standard error lacks '$needle':"
  if [ -n "$before" ]; then
    [ "$(sha256sum <"$file")" = "$before" ] || fail "--state-hash $file changed the file:"
  fi
}

printf 'progress\n' >"$data/saves/prefs.sqlite3"
check "$data/saves/prefs.sqlite3" "is in the data folder $data/saves, beside the saves"
# The same file reached through another path.
ln -s "$data/saves" "$data/link"
check "$data/link/prefs.sqlite3" "beside the saves"
printf 'earlier runs\n' >"$data/state/railwarden/railwarden.log"
check "$data/state/railwarden/railwarden.log" "beside the log"
ln -s "$data/saves/prefs.sqlite3" "$data/store-link"
check "$data/store-link" "beside the saves"
ln "$data/saves/prefs.sqlite3" "$data/store-hard-link"
check "$data/store-hard-link" "is the same file as '$data/saves/prefs.sqlite3' in the data folder"
ln -s "$data/state/railwarden/railwarden.log" "$data/log-link"
check "$data/log-link" "beside the log"
# A link to a file not made yet in the data folder would make it there.
ln -s "$data/saves/new-file" "$data/dangling-link"
check "$data/dangling-link" "beside the saves"
[ ! -e "$data/saves/new-file" ] || fail "the dangling link made its file in the data folder"
printf '{}\n' >"$data/config.json"
check "$data/config.json" "the remote configuration" --remote-config "$data/config.json"
mkfifo "$data/pipe"
check "$data/pipe" "is a named pipe that nothing reads"

# A refused name that did not exist is not left behind: one in a folder below the shipped
# assets, the remote configuration's file not made yet, and a run refused for another flag.
assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
check "$assets/sounds/state-hash-test.txt" "among the game's shipped data"
[ ! -e "$assets/sounds/state-hash-test.txt" ] || { rm -f "$assets/sounds/state-hash-test.txt"; fail "the refused name was made among the assets"; }
check "$data/config-to-be.json" "the remote configuration" --remote-config "$data/config-to-be.json"
[ ! -e "$data/config-to-be.json" ] || fail "the refused name was made as the remote configuration's file"
check "$data/new-hashes.txt" "--screenshot" --screenshot "$data/no-such-folder/shot.png"
[ ! -e "$data/new-hashes.txt" ] || fail "a run refused for its screenshot made the state-hash file"

# With standard error closed, the state-hash file holds its own lines only.
timeout "$level_limit" "$exe" --headless --max-speed --autoplay --levels 1 --seed 1 --data-dir "$data/closed" \
  --state-hash "$data/closed-hashes.txt" >/dev/null 2>&-
code=$?
[ "$code" = 0 ] || fail "with standard error closed: exit code $code, expected 0:"
grep -qv '^level [0-9]* [0-9a-f]\{16\}$' "$data/closed-hashes.txt" && fail "with standard error closed the state-hash file holds other lines:"
grep -q '^level 1 ' "$data/closed-hashes.txt" || fail "with standard error closed the state-hash file lacks its line:"

# The pipe's readers run in the background. A reader started with `&` may not have opened the
# pipe yet when the run does, and the run refuses a pipe without one, so the script opens the
# pipe's write end itself first: that open returns only once the reader holds the other end.
# The script's own write end is kept from the run (4>&-) and closed once the run is over.
readers=()
trap 'kill "${readers[@]}" 2>/dev/null' EXIT

# A reader that starts before the run gets every line, though the file is opened to be checked
# before the run holds its data folder.
cat "$data/pipe" >"$data/from-pipe" 2>/dev/null &
readers+=($!)
exec 4>"$data/pipe"
timeout "$level_limit" "$exe" --headless --max-speed --autoplay --levels 1 --seed 1 --data-dir "$data/piped" \
  --state-hash "$data/pipe" 2>"$err" >/dev/null 4>&-
code=$?
exec 4>&-
wait "${readers[-1]}"
[ "$code" = 0 ] || fail "--state-hash to a pipe with a reader: exit code $code, expected 0:"
grep -q '^level 1 ' "$data/from-pipe" || fail "the pipe's reader got no level line:"

# A reader that leaves early makes the next line fail: the run stops with exit code 2 (as a
# failed write does), its saves kept, instead of dying of the broken pipe. The script's write
# end does not keep the pipe readable: once the reader has left, nothing reads.
head -c 1 "$data/pipe" >/dev/null 2>&1 &
readers+=($!)
exec 4>"$data/pipe"
timeout "$level_limit" "$exe" --headless --max-speed --autoplay --levels 3 --seed 1 --data-dir "$data/broken" \
  --state-hash "$data/pipe" 2>"$err" >/dev/null 4>&-
code=$?
exec 4>&-
[ "$code" = 2 ] || fail "--state-hash to a pipe whose reader left: exit code $code, expected 2:"
grep -q "could not be written" "$err" || fail "the broken pipe was not reported:"
exit 0
