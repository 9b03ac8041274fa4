#!/usr/bin/env bash
# The game reads the soak's starting save store as it is written: an autoplayed level on it
# builds the whole stored train (every turret record stands), reads every key without a warning,
# buys nothing although the wallet pays for a card, and leaves the train's keys, their kinds and
# the turret list's text as stored:
# full-train-store.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
sql="$(dirname "$0")/full-train.sql"
rm -rf "$data"
mkdir -p "$data/saves"
db="$data/saves/prefs.sqlite3"
log="$data/run.log"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
pref() { sqlite3 "$db" "select value from prefs where key='$1'"; }
# The keys that make up the train, with their kinds: a run that buys nothing keeps them.
train_rows() { sqlite3 "$db" "select key, kind, value from prefs where key like 'Card\_%' escape '\\'
  or key in ('JV_LevelTrain', 'JV_TurretsData', 'JV_Tutorial') order by key"; }

sqlite3 "$db" <"$sql" || fail "$sql does not apply"
before=$(train_rows)
bought=$(pref JV_LevelTrain)
records=$(pref JV_TurretsData | grep -o '"idPoint"' | wc -l)
level=$(pref JV_CurrentLevel)

XDG_STATE_HOME="$data/state" timeout 280 "$exe" --headless --max-speed --autoplay --levels 1 --seed 1 \
  --data-dir "$data/saves" 2>"$log" >/dev/null || fail "the run exited with $?:" "$log"
grep -q "^exception\|^error\|^warning" "$log" && fail "the run logged warnings or errors:" "$log"
grep -qF "($bought bought) with $records turrets" "$log" ||
  fail "the stored train of $bought bought cars and $records turrets was not built whole:" "$log"
grep -F "Card: " "$log" && fail "a card was bought from the full train:" "$log"
[ "$(pref JV_CurrentLevel)" = $((level + 1)) ] || fail "JV_CurrentLevel is '$(pref JV_CurrentLevel)' after a level from $level"
after=$(train_rows)
[ "$after" = "$before" ] || fail "the train's keys changed; before:
$before
after:
$after"
exit 0
