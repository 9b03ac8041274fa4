#!/usr/bin/env bash
# Rides the first level in a real window under Xvfb to just after its end, when the demo
# network's card covers the game, and checks the screenshot for the card where the overlay puts
# it (the middle 60% by 50% of the frame); then rides past the card's close and checks that the
# next level began and no card is left on screen. The pictures are kept in DIR:
# ads-window.sh RAILWARDEN CHECKER DIR
set -u
game="$1" checker="$2" dir="$3"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
ride() {  # ride NAME FRAMES
  XDG_STATE_HOME="$dir/state-$1" timeout 200 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --max-speed --seed 5 \
    --frames "$2" --screenshot "$dir/$1.png" --data-dir "$dir/data-$1" 2>"$dir/$1.log" >/dev/null ||
    fail "the $1 ride exited with $?:" "$dir/$1.log"
}
# The card's rectangle and colour, from the picture's size (PNG header: width, height).
card_rect() {
  read -r w h < <(od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  local cw=$((w * 6 / 10)) ch=$((h * 5 / 10))
  echo "$(((w - cw) / 2)) $(((h - ch) / 2)) $cw $ch 31 36 51"
}

# The level ends at 68.2 s of game time (frame ~4092); the card stays up for 3 s.
ride card 4180
grep -qF "showing an interstitial" "$dir/card.log" || fail "no interstitial was shown after the level:" "$dir/card.log"
grep -qF "<Ads> Interstitial closed" "$dir/card.log" && fail "the card closed before the screenshot:" "$dir/card.log"
# shellcheck disable=SC2046
"$checker" "$dir/card.png" $(card_rect "$dir/card.png") || fail "the screenshot does not show the card:" "$dir/card.log"

ride after 4500
grep -qF "<Ads> Interstitial closed; loading the next one" "$dir/after.log" || fail "the card was not closed:" "$dir/after.log"
grep -qF "Ride: riding location 2" "$dir/after.log" || fail "the game did not go on after the card:" "$dir/after.log"
# shellcheck disable=SC2046
if "$checker" "$dir/after.png" $(card_rect "$dir/after.png") >/dev/null; then
  fail "the card is still on screen after its close:" "$dir/after.log"
fi
exit 0
