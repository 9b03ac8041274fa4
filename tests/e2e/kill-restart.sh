#!/usr/bin/env bash
# Killed at any moment, the saves stay whole: an autoplayed headless game is killed with SIGKILL
# at 30 random moments and restarted on the same data folder each time; after each kill the save
# store passes SQLite's integrity check, every bought card level has its rail car or turret
# record, the money is not negative and neither the level counter nor a card level went back.
# The delays come from the seed printed at the start (default 20), so a failure replays with it:
# kill-restart.sh RAILWARDEN DATA_DIR [SEED]
set -u
exe="$1"
data="$2"
seed="${3:-20}"
kills=30
rm -rf "$data"
mkdir -p "$data"
db="$data/saves/prefs.sqlite3"
echo "kill-restart: seed $seed (replay: $0 $exe $data $seed)"
RANDOM=$seed
fail() {
  echo "after kill $round (delay $delay s, game seed $game_seed): $1"
  [ -f "$data/run.log" ] && tail -n 20 "$data/run.log"
  exit 1
}
pref() { sqlite3 "$db" "select value from prefs where key='$1'"; }
levels() {  # levels KIND: the sum of (Level + 1) over the saved records of the kind
  echo "$1" | grep -o "{[^{}]*}" | grep "\"turretType\":$2," | sed 's/.*"Level":\([0-9]*\).*/\1/' |
    awk '{ s += $1 + 1 } END { print s + 0 }'
}

last_level=0
# Card levels only rise: a purchase lands whole or not at all.
declare -A last_card=([CardBuyHero]=1 [CardBuyGun]=1 [CardBuyRailCar]=1)
survived=0
purchases=0
completions=0
for round in $(seq 1 $kills); do
  # 0.2 to 3 seconds, in milliseconds.
  ms=$((200 + RANDOM % 2801))
  delay=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
  game_seed=$RANDOM
  XDG_STATE_HOME="$data/state" "$exe" --headless --max-speed --autoplay --seed "$game_seed" \
    --data-dir "$data/saves" 2>"$data/run.log" >/dev/null &
  pid=$!
  sleep "$delay"
  # A game that ended by itself before its kill crashed or refused the folder.
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the game exited with $? before it was killed"; }
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  purchases=$((purchases + $(grep -c "Card: .* bought for" "$data/run.log")))
  completions=$((completions + $(grep -c "Game: level [0-9]* complete" "$data/run.log")))
  grep -q "^exception\|^error" "$data/run.log" && fail "the run logged errors"
  # Killed before the store was made: nothing to check yet.
  [ -f "$db" ] || { survived=$((survived + 1)); continue; }

  integrity=$(sqlite3 "$db" 'pragma integrity_check' 2>&1)
  [ "$integrity" = ok ] || fail "the integrity check says: $integrity"
  money=$(pref JV_Money)
  if [ -n "$money" ]; then
    [[ "$money" =~ ^[0-9]+$ ]] || fail "JV_Money is '$money'"
  fi
  level=$(pref JV_CurrentLevel)
  level=${level:-0}
  [ "$level" -ge "$last_level" ] || fail "JV_CurrentLevel went back from $last_level to $level"
  last_level=$level
  # Unset cards are at level 1; an unset train is the default one: the lead car with one hero
  # and one gun turret at level 0.
  rail=$(pref Card_CardBuyRailCar)
  train=$(pref JV_LevelTrain)
  if [ -n "$rail" ] && [ -n "$train" ]; then
    [ "$train" -eq $((rail - 1)) ] || fail "JV_LevelTrain is $train with the rail-car card at level $rail"
  fi
  turrets=$(pref JV_TurretsData)
  [ -n "$turrets" ] || turrets='[{"turretType":0,"idPoint":0,"Level":0},{"turretType":1,"idPoint":1,"Level":0}]'
  hero=$(pref Card_CardBuyHero)
  gun=$(pref Card_CardBuyGun)
  [ "$(levels "$turrets" 0)" -eq "${hero:-1}" ] || fail "hero turrets $turrets against the hero card at ${hero:-1}"
  [ "$(levels "$turrets" 1)" -eq "${gun:-1}" ] || fail "gun turrets $turrets against the gun card at ${gun:-1}"
  for card in CardBuyHero CardBuyGun CardBuyRailCar; do
    now=$(pref "Card_$card")
    now=${now:-1}
    [ "$now" -ge "${last_card[$card]}" ] || fail "Card_$card went back from ${last_card[$card]} to $now"
    last_card[$card]=$now
  done
  survived=$((survived + 1))
done
echo "kill-restart: $survived of $kills kills survived ($purchases purchases and $completions level completions" \
  "logged before the kills; level counter at $last_level)"
[ "$survived" -eq "$kills" ]
