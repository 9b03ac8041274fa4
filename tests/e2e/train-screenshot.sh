#!/usr/bin/env bash
# Rides the first location in a real window under Xvfb twice with the same seed — once on a save
# whose train carries turrets on all four of its default points, once with no turrets — and checks
# that the screenshots show the same view and differ by the turrets on the cars. The pictures are
# kept in DIR: train-screenshot.sh RAILWARDEN CHECKER DIR
set -u
game="$1" checker="$2" dir="$3"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
ride() {  # ride NAME TURRETS_JSON
  local data="$dir/data-$1"
  mkdir -p "$data"
  sqlite3 "$data/prefs.sqlite3" "create table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);
    insert into prefs values('JV_TurretsData', 'string', '$2');" || fail "cannot write the save store"
  XDG_STATE_HOME="$dir/state-$1" timeout 150 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --max-speed --seed 11 \
    --frames 420 --screenshot "$dir/$1.png" --data-dir "$data" 2>"$dir/$1.log" >/dev/null ||
    fail "the $1 ride exited with $?:" "$dir/$1.log"
}
ride turrets '{"data":[{"turretType":0,"idPoint":0,"Level":2},{"turretType":1,"idPoint":1,"Level":2},{"turretType":1,"idPoint":2,"Level":1},{"turretType":0,"idPoint":3,"Level":1}]}'
ride bare '{"data":[]}'
grep -qF "with 4 turrets" "$dir/turrets.log" || fail "the turrets' train was not built:" "$dir/turrets.log"
"$checker" "$dir/turrets.png" "$dir/bare.png" 0.3 25
