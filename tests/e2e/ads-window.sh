#!/usr/bin/env bash
# Plays the first level with the scripted player in a real window under Xvfb past its end and
# the demo network's card, and checks that the next lobby followed with no card left on screen;
# then replays the same seeded run to just after the level's end, when the card covers the game,
# and checks the screenshot for the card where the overlay puts it (the middle 60% by 50% of the
# frame, most of it in the card's colour). The pictures are kept in DIR:
# ads-window.sh RAILWARDEN CHECKER DIR
set -u
game="$1" checker="$2" dir="$3"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
play() {  # play NAME ARGS...
  local name="$1"
  shift
  XDG_STATE_HOME="$dir/state-$name" timeout 250 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --max-speed --seed 5 \
    --autoplay --screenshot "$dir/$name.png" --data-dir "$dir/data-$name" "$@" 2>"$dir/$name.log" >/dev/null ||
    fail "the $name run exited with $?:" "$dir/$name.log"
}
card_rect() {
  read -r w h < <(od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  local cw=$((w * 6 / 10)) ch=$((h * 5 / 10))
  # Most of it in the card's colour: its text lines cross the middle.
  echo "$(((w - cw) / 2)) $(((h - ch) / 2)) $cw $ch 31 36 51 0.8"
}

play after --levels 1
grep -qF "showing an interstitial" "$dir/after.log" || fail "no interstitial was shown after the level:" "$dir/after.log"
grep -qF "<Ads> Interstitial closed; loading the next one" "$dir/after.log" || fail "the card was not closed:" "$dir/after.log"
grep -qF "Game: lobby of level 2" "$dir/after.log" || fail "the game did not go on after the card:" "$dir/after.log"
if "$checker" "$dir/after.png" $(card_rect "$dir/after.png") >/dev/null; then
  fail "the card is still on screen after its close:" "$dir/after.log"
fi

# The card shows for 3 s from the level's end (game time at a fixed 60 frames a second): stop
# half-way through.
shown=$(sed -n 's/.*Level complete at \([0-9.]*\) s; showing an interstitial.*/\1/p' "$dir/after.log" | head -1)
frames=$(awk -v t="$shown" 'BEGIN { printf "%d", t * 60 + 90 }')
play card --frames "$frames"
grep -qF "showing an interstitial" "$dir/card.log" || fail "no interstitial was shown after the level:" "$dir/card.log"
grep -qF "<Ads> Interstitial closed" "$dir/card.log" && fail "the card closed before the screenshot:" "$dir/card.log"
"$checker" "$dir/card.png" $(card_rect "$dir/card.png") || fail "the screenshot does not show the card:" "$dir/card.log"
exit 0
