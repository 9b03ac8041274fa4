#!/usr/bin/env bash
# Starts the game on a "JV_TurretsData" that is not JSON: the game rides with the default train,
# says so in one log line naming the key, leaves the text in its key through a completed level's
# save and exits 0:
# train-unreadable.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data/saves" "$data/state"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT
db="$data/saves/prefs.sqlite3"
sqlite3 "$db" "create table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);
  insert into prefs values('JV_TurretsData', 'string', 'turrets: [hero, gun');" || fail "cannot write the save store"

XDG_STATE_HOME="$data/state" "$exe" --headless --max-speed --frames 6000 --data-dir "$data/saves" 2>"$err" >/dev/null ||
  fail "the run on an unreadable turret list failed (exit $?):" "$err"
lines=$(grep -c "JV_TurretsData" "$err")
[ "$lines" = 1 ] || fail "expected one log line naming JV_TurretsData, found $lines:" "$err"
grep -qF "Train: 2 cars (0 bought) with 2 turrets" "$err" || fail "the default train was not built:" "$err"
# The first level completes within the frames, and its save, with no turret bought, keeps the
# player's text rather than writing the default train over it; the next lobby says nothing new.
[ "$(sqlite3 "$db" "select value from prefs where key = 'JV_LevelTrain'")" = 0 ] ||
  fail "no level completed and saved the train within the run:" "$err"
kept=$(sqlite3 "$db" "select value from prefs where key = 'JV_TurretsData'")
[ "$kept" = 'turrets: [hero, gun' ] || fail "the unreadable turret list was overwritten with '$kept'" "$err"
exit 0
