#!/usr/bin/env bash
# A log file that is a name for the saves (a symbolic link into the data folder, made or not yet
# made there, or a hard link) is not written: the run says so on the terminal and plays on, and
# the store holds no log line. A state folder that is the data folder itself keeps its log:
# log-into-saves.sh RAILWARDEN DIR
set -u
exe="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir"
err="$dir/err.log"
fail() { echo "$1"; cat "$err"; exit 1; }

# run NAME: a short run with its data folder in $dir/NAME/data and its state in $dir/NAME/state
run() {
  XDG_STATE_HOME="$dir/$1/state" timeout 60 "$exe" --headless --frames 5 --data-dir "$dir/$1/data" 2>"$err" >/dev/null
  local code=$?
  [ "$code" = 0 ] || fail "$1: exit code $code, expected 0:"
}
# refused NAME: the run warned and wrote no log line into the saves
refused() {
  run "$1"
  grep -q "no log file: .*its lines would be written into the saves" "$err" || fail "$1: no warning about the log:"
  grep -qa "run started" "$dir/$1/data/prefs.sqlite3" && fail "$1: the log's lines went into the save store:"
  grep -q "damaged" "$err" && fail "$1: the save store was taken for damaged:"
  return 0
}

for name in symbolic dangling hard; do
  mkdir -p "$dir/$name/state/railwarden" "$dir/$name/data"
  [ "$name" = dangling ] || run "$name"  # a store to point at
  rm -f "$dir/$name/state/railwarden/railwarden.log"
done
ln -s "$dir/symbolic/data/prefs.sqlite3" "$dir/symbolic/state/railwarden/railwarden.log"
ln -s "../../data/prefs.sqlite3" "$dir/dangling/state/railwarden/railwarden.log"
ln "$dir/hard/data/prefs.sqlite3" "$dir/hard/state/railwarden/railwarden.log"
for name in symbolic dangling hard; do refused "$name"; done

# XDG_STATE_HOME and the data folder's parent alike: the log lives beside the saves, as asked.
mkdir -p "$dir/shared/railwarden"
XDG_STATE_HOME="$dir/shared" timeout 60 "$exe" --headless --frames 5 --data-dir "$dir/shared/railwarden" \
  2>"$err" >/dev/null || fail "shared: exit code $?, expected 0:"
grep -q "no log file" "$err" && fail "shared: the log beside the saves was refused:"
grep -q "run started" "$dir/shared/railwarden/railwarden.log" || fail "shared: the log file got no header:"
exit 0
