#!/usr/bin/env bash
# Starts the game on a save store holding two bought cars and three turret records and rides the
# first location: the train is built with those cars and turrets, the turrets' kills pay coins
# into the wallet, and "JV_LevelTrain" and "JV_TurretsData" read the same after the run:
# train-saved.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data/saves" "$data/state"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT
db="$data/saves/prefs.sqlite3"
pref() { sqlite3 "$db" "select value from prefs where key='$1'"; }

turrets='{"data":[{"turretType":0,"idPoint":0,"Level":1},{"turretType":1,"idPoint":1,"Level":2},{"turretType":1,"idPoint":4,"Level":0}]}'
sqlite3 "$db" "create table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);
  insert into prefs values('JV_LevelTrain', 'int', 2);
  insert into prefs values('JV_TurretsData', 'string', '$turrets');
  insert into prefs values('JV_Money', 'int', 0);" || fail "cannot write the save store"

# With no money the scripted player buys nothing: the level starts and ends with the saved train.
XDG_STATE_HOME="$data/state" "$exe" --headless --max-speed --autoplay --levels 1 --seed 3 --data-dir "$data/saves" \
  2>"$err" >/dev/null || fail "the run failed (exit $?):" "$err"
grep -qF "Train: 4 cars (2 bought) with 3 turrets" "$err" || fail "the saved train was not built:" "$err"
grep -qF "Game: level 1 complete" "$err" || fail "the first level was not ridden to its end:" "$err"
grep -qF "Card: " "$err" && fail "a card was bought with no money:" "$err"
money=$(pref JV_Money)
[ "${money:-0}" -gt 0 ] || fail "the wallet holds '$money' after the ride, expected the turrets' kills to pay" "$err"
[ "$(pref JV_LevelTrain)" = 2 ] || fail "JV_LevelTrain is '$(pref JV_LevelTrain)' after the run, expected 2"
[ "$(pref JV_TurretsData)" = "$turrets" ] || fail "JV_TurretsData changed: '$(pref JV_TurretsData)'"
exit 0
