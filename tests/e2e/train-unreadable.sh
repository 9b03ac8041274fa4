#!/usr/bin/env bash
# Starts the game on a "JV_TurretsData" that is not JSON: the game rides with the default train,
# says so in one log line naming the key, leaves the text in its key and exits 0:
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

XDG_STATE_HOME="$data/state" "$exe" --headless --max-speed --frames 900 --data-dir "$data/saves" 2>"$err" >/dev/null ||
  fail "the run on an unreadable turret list failed (exit $?):" "$err"
lines=$(grep -c "JV_TurretsData" "$err")
[ "$lines" = 1 ] || fail "expected one log line naming JV_TurretsData, found $lines:" "$err"
grep -qF "Train: 2 cars (0 bought) with 2 turrets" "$err" || fail "the default train was not built:" "$err"
# No turret was bought: the saves at the end of the run keep the player's text, not the defaults.
kept=$(sqlite3 "$db" "select value from prefs where key = 'JV_TurretsData'")
[ "$kept" = 'turrets: [hero, gun' ] || fail "the unreadable turret list was overwritten with '$kept'" "$err"
exit 0
