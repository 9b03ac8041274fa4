#!/usr/bin/env bash
# Three levels headless with the scripted player: the run ends by itself with exit code 0, the
# save store holds level 3, the finished tutorial, and money, card levels and train records that
# agree with what was bought, and the analytics file holds the flow's reports in order:
# flow-autoplay.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
pref() { sqlite3 "$data/saves/prefs.sqlite3" "select value from prefs where key='$1'"; }
log="$data/run.log"

XDG_STATE_HOME="$data/state" timeout 280 "$exe" --headless --max-speed --autoplay --levels 3 --seed 7 \
  --data-dir "$data/saves" 2>"$log" >/dev/null || fail "the run exited with $?:" "$log"
grep -qF "3 levels completed; stopping as --levels asks" "$log" || fail "the run did not stop after 3 levels:" "$log"
grep -q "^exception\|^error" "$log" && fail "the run logged errors:" "$log"

[ "$(pref JV_CurrentLevel)" = 3 ] || fail "JV_CurrentLevel is '$(pref JV_CurrentLevel)', expected 3" "$log"
[ "$(pref JV_Tutorial)" = 1 ] || fail "JV_Tutorial is '$(pref JV_Tutorial)', expected true" "$log"

# Money: what the last level left, less what the last lobby bought.
money=$(pref JV_Money)
left=$(sed -n 's/.*Game: level 3 complete; wallet \([0-9]*\).*/\1/p' "$log")
spent=$(sed -n '/Game: level 3 complete/,$ s/.*Card: .* bought for \([0-9]*\);.*/\1/p' "$log" | awk '{ s += $1 } END { print s + 0 }')
[ -n "$left" ] || fail "no wallet at the third level's end:" "$log"
[ "$money" -eq $((left - spent)) ] || fail "JV_Money is $money; the third level left $left and $spent was spent after" "$log"
# Every purchase logged the wallet it left; the last one before the end agrees with the save
# store's card levels.
for card in CardBuyGun CardBuyHero CardBuyRailCar; do
  saved=$(pref "Card_$card")
  logged=$(sed -n "s/.*Card: Card_$card bought for [0-9]*; level \([0-9]*\),.*/\1/p" "$log" | tail -1)
  [ "${saved:-1}" = "${logged:-1}" ] || fail "Card_$card is '$saved', the last purchase left level '${logged:-1}'" "$log"
done
# Each rail-car card level above 1 is a bought car; each turret card's level is the sum over its
# kind's turrets of (level + 1), as every purchase adds a turret at level 0 or raises one.
[ "$(pref JV_LevelTrain)" -eq $(($(pref Card_CardBuyRailCar) - 1)) ] ||
  fail "JV_LevelTrain is $(pref JV_LevelTrain) with the rail-car card at level $(pref Card_CardBuyRailCar)"
turrets=$(pref JV_TurretsData)
levels() {  # levels KIND: the sum of (Level + 1) over the records of the kind
  echo "$turrets" | grep -o "{[^{}]*}" | grep "\"turretType\":$1," | sed 's/.*"Level":\([0-9]*\).*/\1/' |
    awk '{ s += $1 + 1 } END { print s + 0 }'
}
[ "$(levels 0)" -eq "$(pref Card_CardBuyHero)" ] || fail "hero turrets $turrets against the hero card at $(pref Card_CardBuyHero)"
[ "$(levels 1)" -eq "$(pref Card_CardBuyGun)" ] || fail "gun turrets $turrets against the gun card at $(pref Card_CardBuyGun)"

# The flow's reports: the first lobby (gameplay, then the main menu), then per level its start,
# its completion and the next lobby; the tutorial's reports in its order.
events=$(sed -n 's/.*"event":"\([a-z_]*\)".*/\1/p' "$data/saves/analytics.jsonl")
flow=$(echo "$events" | grep -v '^tutorial_' | grep -v '^ad_' | tr '\n' ' ')
want="gameplay_started main_menu_loaded level_started level_completed gameplay_started level_started level_completed gameplay_started level_started level_completed gameplay_started "
[ "$flow" = "$want" ] || fail "the flow reported '$flow', expected '$want'"
steps=$(grep -o '"event":"tutorial_step_started","step":[0-9]' "$data/saves/analytics.jsonl" | sed 's/.*://' | tr '\n' ' ')
case "$steps" in
  "1 "*"2 3 "*) ;;
  *) fail "the tutorial's steps started were '$steps', expected 1 first and 2 then 3 later" ;;
esac
# The turret purchase that ends it reports the step completed twice in a row.
echo "$events" | grep '^tutorial_' | tr '\n' ' ' | grep -q "tutorial_step_started tutorial_step_completed tutorial_step_completed" ||
  fail "the tutorial's end was not reported twice: $(echo "$events" | tr '\n' ' ')"
exit 0
