#!/usr/bin/env bash
# Two seeded fixed-frame-time runs of the same length on fresh data folders must leave the
# same save store: seeded-repeat.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
fail() { echo "$1"; [ -n "${2:-}" ] && tail -n 40 "$2"; exit 1; }
for run in a b; do
  "$exe" --headless --max-speed --autoplay --frames 20000 --seed 5 --data-dir "$data/$run" 2>"$data/$run.log" >/dev/null ||
    fail "run $run failed:" "$data/$run.log"
  sqlite3 "$data/$run/prefs.sqlite3" "select key, kind, value from prefs order by key" >"$data/$run.prefs" ||
    fail "run $run left no readable save store in $data/$run"
done
# A store without the wallet would make the comparison say nothing about the game.
grep -q '^JV_Money|' "$data/a.prefs" || fail "run a saved no JV_Money:" "$data/a.prefs"
diff -u "$data/a.prefs" "$data/b.prefs" || fail "the two runs with seed 5 left different save stores (above)"
exit 0
