#!/usr/bin/env bash
# Runs the game installed as a package lays it out (bin/railwarden beside share/railwarden/assets)
# on a copy of the shipped assets whose GameSetting.json is empty, then not JSON: each run must say
# once that the game's data is damaged, naming the asset, exit 1 well before its time limit (the
# level never starts, so nothing would end the run), write no screenshot and leave the saves as
# they were:
# damaged-assets.sh RAILWARDEN ASSETS DATA_DIR
set -u
exe="$1"
shipped="$2"
data="$3"
rm -rf "$data"
mkdir -p "$data/install/bin" "$data/install/share/railwarden" "$data/saves" "$data/state"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT
# A hard link where the file system allows: the game finds its assets from its own path.
ln "$exe" "$data/install/bin/railwarden" 2>/dev/null || cp "$exe" "$data/install/bin/railwarden" ||
  fail "cannot install the game in $data/install"
cp -r "$shipped" "$data/install/share/railwarden/assets" || fail "cannot copy the assets"
asset="$data/install/share/railwarden/assets/resources/GameSetting.json"
db="$data/saves/prefs.sqlite3"
sqlite3 "$db" "create table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);
  insert into prefs values('JV_Money', 'int', 777), ('JV_CurrentLevel', 'int', 4), ('JV_LevelTrain', 'int', 1),
    ('Card_CardBuyGun', 'int', 2);" || fail "cannot write the save store"
# The game's own saves (the start-up counts each launch in keys of its own before any level).
game="select * from prefs where key like 'JV\_%' escape '\' or key like 'Card\_%' escape '\' order by key"
before=$(sqlite3 "$db" "$game")

for broken in "" '{"type": "GameSetting", "speedTrain": '; do
  printf '%s' "$broken" >"$asset"
  rm -f "$data/shot.png"
  XDG_STATE_HOME="$data/state" timeout 60 "$data/install/bin/railwarden" --headless --autoplay --max-speed \
    --levels 1 --frames 100000 --screenshot "$data/shot.png" --data-dir "$data/saves" 2>"$err" >/dev/null
  code=$?
  [ "$code" = 1 ] || fail "GameSetting.json holding '$broken': expected exit code 1, got $code:" "$err"
  lines=$(grep -c "the game's data is damaged" "$err")
  [ "$lines" = 1 ] || fail "expected one line saying the game's data is damaged, found $lines:" "$err"
  grep "the game's data is damaged" "$err" | grep -F "'GameSetting'" | grep -qF "reinstall the game" ||
    fail "the message does not name the asset and say to reinstall:" "$err"
  # The level's build stops at the broken asset; the flow's start on the half-built world is not
  # reported as a failure of its own.
  grep -qF "BuildLevelWorld" "$err" && fail "the failure's consequences are logged as well:" "$err"
  [ -e "$data/shot.png" ] && fail "a screenshot of the blank screen was written" "$err"
  [ "$(sqlite3 "$db" "$game")" = "$before" ] || fail "the game's saves changed:" "$err"
done
exit 0
