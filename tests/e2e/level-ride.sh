#!/usr/bin/env bash
# Plays the first level headless with the scripted player to its completion, then starts once
# more on the same data folder, and checks that the money earned and the level reached were
# saved and picked up again: level-ride.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
pref() { sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='$1'"; }

err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$exe" --headless --max-speed --autoplay --levels 1 --seed 2 --data-dir "$data" 2>"$err" >/dev/null ||
  fail "first run failed:" "$err"
for line in "Game: lobby of level 1" "Game: level 1 started" "Game: the train reached the end of the rail" \
  "Game: level 1 complete" "Game: lobby of level 2" "1 level completed; stopping as --levels asks"; do
  grep -qF "$line" "$err" || fail "the first run did not log '$line':" "$err"
done
money=$(pref JV_Money)
complete=$(sed -n 's/.*Game: level 1 complete; wallet \([0-9]*\).*/\1/p' "$err")
[ "$money" = "$complete" ] || fail "JV_Money is '$money', but the level completed with $complete in the wallet" "$err"
[ "$(pref JV_CurrentLevel)" = "1" ] || fail "JV_CurrentLevel is '$(pref JV_CurrentLevel)', expected 1"

"$exe" --headless --max-speed --frames 60 --data-dir "$data" 2>"$err" >/dev/null || fail "second run failed:" "$err"
grep -qF "Game: lobby of level 2" "$err" || fail "the second run did not resume at level 2:" "$err"
[ "$(pref JV_Money)" = "$money" ] || fail "the second run changed the money: $(pref JV_Money), not $money"
exit 0
