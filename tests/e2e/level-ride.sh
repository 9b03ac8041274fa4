#!/usr/bin/env bash
# Plays the level scene's ride headless to the end of the first location, then once more on
# the same data folder, and checks that the money earned and the level reached were saved and
# picked up again: level-ride.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
fail() { echo "$1"; [ -n "${3:-}" ] && cat "$3"; exit 1; }
pref() { sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='$1'"; }

err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$exe" --headless --max-speed --frames 4500 --data-dir "$data" 2>"$err" >/dev/null || fail "first run failed:" x "$err"
grep -qF "Ride: riding location 1" "$err" || fail "the first run did not start at location 1:" x "$err"
grep -qF "Ride: the train reached the end of the rail" "$err" || fail "the train did not reach the end:" x "$err"
grep -qF "Ride: riding location 2" "$err" || fail "location 2 did not follow:" x "$err"
money=$(pref JV_Money)
[ "${money:-0}" -gt 200 ] || fail "the wallet holds '$money' after a ride, expected more than the 200 of a new install"
[ "$(pref JV_CurrentLevel)" = "1" ] || fail "JV_CurrentLevel is '$(pref JV_CurrentLevel)', expected 1"

"$exe" --headless --max-speed --frames 60 --data-dir "$data" 2>"$err" >/dev/null || fail "second run failed:" x "$err"
grep -qF "Ride: riding location 2" "$err" || fail "the second run did not resume at location 2:" x "$err"
[ "$(pref JV_Money)" -ge "$money" ] || fail "the second run lost money: $(pref JV_Money) < $money"
exit 0
