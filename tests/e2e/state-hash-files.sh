#!/usr/bin/env bash
# A state-hash file that would overwrite the player's files, or block the start, is refused with
# exit code 2 before anything is written, and the file is left as it was: the save store named
# as the file, the log file, and a named pipe that nothing reads (refused at once, not waited
# on): state-hash-files.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data/saves" "$data/state/railwarden"
err="$data/err.log"
fail() { echo "$1"; cat "$err"; exit 1; }
export XDG_STATE_HOME="$data/state"

# refused FILE, text standard error must hold
check() {
  local file="$1" needle="$2" before=""
  [ -f "$file" ] && before=$(sha256sum <"$file")
  timeout 20 "$exe" --headless --max-speed --autoplay --levels 1 --data-dir "$data/saves" --state-hash "$file" \
    2>"$err" >/dev/null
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
mkfifo "$data/pipe"
check "$data/pipe" "is a named pipe that nothing reads"
exit 0
