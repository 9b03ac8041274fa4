#!/usr/bin/env bash
# One level with the scripted player headless at the window size SIZE, then the same seeded run
# in a real window of that size under Xvfb, stopped in the lobby, during the ride and on the
# level-complete window, each screenshot checked where the player's view (the scripted player's
# debug log of the headless run) puts the HUD. Ads are off, so a window run and a headless one
# take the same frames: flow-window.sh RAILWARDEN CHECKER SIZE DIR
set -u
game="$1" checker="$2" size="$3" dir="$4"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
echo '{"AdsShow": false, "CooldownAdsShow": 30, "IronSourceAndroidId": "demo00001"}' >"$dir/no-ads.json"
play() {  # play NAME [xvfb-run ARGS...] -- GAME ARGS...
  local name="$1" runner=()
  shift
  while [ "$1" != -- ]; do
    runner+=("$1")
    shift
  done
  shift
  XDG_STATE_HOME="$dir/state-$name" timeout 280 "${runner[@]}" "$game" --max-speed --seed 6 --autoplay \
    --window-size "$size" --remote-config "$dir/no-ads.json" --log-level debug --data-dir "$dir/data-$name" "$@" \
    2>"$dir/$name.log" >/dev/null || fail "the $name run exited with $?:" "$dir/$name.log"
}
window() {  # window NAME FRAMES
  play "$1" xvfb-run -a -s "-screen 0 1400x1400x24" -- --frames "$2" --screenshot "$dir/$1.png"
  grep -qF "window: $size" "$dir/$1.log" || fail "the $1 run had no $size window:" "$dir/$1.log"
}
# seen LOG PATH [N]: "x y w h r g b" of the Nth (default first) sighting of PATH
seen() {
  sed -n "s#.*autoplay: frame [0-9]* sees $2 at \([0-9 -]*\) \(image\|text\) colour \([0-9 ]*\)\$#\1 \3#p" "$1" |
    sed -n "${3:-1}p"
}
check() {  # check SHOT PATH SHARE
  local rect
  rect=$(seen "$dir/level.log" "$2")
  [ -n "$rect" ] || fail "the scripted player never saw $2:" "$dir/level.log"
  "$checker" "$dir/$1.png" $rect "$3" || fail "the $1 screenshot does not show $2 ($rect)" "$dir/$1.log"
}

play level -- --headless --levels 1
grep -qF "Game: lobby of level 2" "$dir/level.log" || fail "the level was not played to the next lobby:" "$dir/level.log"
start=$(sed -n 's/.*autoplay: frame \([0-9]*\): click on StartButton.*/\1/p' "$dir/level.log" | head -1)
continue=$(sed -n 's/.*autoplay: frame \([0-9]*\): click on ContinueButton.*/\1/p' "$dir/level.log" | head -1)
[ -n "$start" ] && [ -n "$continue" ] || fail "no start or continue click:" "$dir/level.log"

# The lobby as the start button is clicked (the click lands a frame later): cards with their
# prices, the start button, money and level in the top panel.
window lobby "$start"
check lobby "WindowLobby/StartButton" 0.6
check lobby "TopPanel" 0.5
check lobby "TopPanel/Money/Text" 0.02
check lobby "TopPanel/Level/Text" 0.02
for n in 1 2 3; do
  rect=$(seen "$dir/level.log" "WindowLobby/CardList/CardUpgradeView/Cost/Text" "$n")
  [ -n "$rect" ] || fail "the scripted player saw no card $n:" "$dir/level.log"
  "$checker" "$dir/lobby.png" $rect 0.02 || fail "the lobby screenshot does not show card $n's price ($rect)" "$dir/lobby.log"
done

# Half a minute into the ride the progress bar is a good part filled.
window ride $((start + 1800))
grep -qF "Game: level 1 started" "$dir/ride.log" || fail "the ride did not start:" "$dir/ride.log"
check ride "WindowGame/Progress/Fill" 0.25

# The level-complete window as continue is clicked: its title on the panel and the button.
window complete "$continue"
grep -qF "Game: level 1 complete" "$dir/complete.log" || fail "the level did not complete:" "$dir/complete.log"
check complete "WindowComplete/Panel/ContinueButton" 0.6
check complete "WindowComplete/Panel" 0.4
check complete "WindowComplete/Panel/Title/Text" 0.03
exit 0
