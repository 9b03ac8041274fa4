#!/usr/bin/env bash
# Rides three levels headless and checks the interstitials shown after completed levels:
# ads-interstitials.sh RAILWARDEN DATA_DIR MODE, MODE one of
#   shipped  the shipped remote configuration (30 s): one after every completed level;
#   long     a configuration whose 100 s cooldown outlasts a level: some levels show none;
#   off      a configuration with ads off: the network is never started, nothing is shown.
# Shows must be further apart than the cooldown, and each is closed and followed by a new load.
set -u
exe="$1"
data="$2"
mode="$3"
rm -rf "$data"
mkdir -p "$data"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

config=()
case "$mode" in
  shipped) cooldown=30 ;;
  long)
    cooldown=100
    echo '{"AdsShow": true, "CooldownAdsShow": 100, "IronSourceAndroidId": "demo00002"}' >"$data/ads.json"
    config=(--remote-config "$data/ads.json")
    ;;
  off)
    cooldown=0
    echo '{"AdsShow": false, "CooldownAdsShow": 1, "IronSourceAndroidId": "demo00002"}' >"$data/ads.json"
    config=(--remote-config "$data/ads.json")
    ;;
  *) fail "unknown mode '$mode'" ;;
esac

err="$data/run.log"
"$exe" --headless --max-speed --autoplay --levels 3 --seed 4 --data-dir "$data/user" "${config[@]}" 2>"$err" \
  >/dev/null || fail "the run failed:" "$err"
grep -qF "Game: lobby of level 4" "$err" || fail "three levels were not completed:" "$err"

shows=$(grep -c "showing an interstitial" "$err")
if [ "$mode" = off ]; then
  grep -qF "demo ad network started" "$err" && fail "ads are off, yet the network was started:" "$err"
  grep -q "<Ads> Level complete" "$err" && fail "ads are off, yet a level end looked for an interstitial:" "$err"
  exit 0
fi

completions=$(grep -c "<Ads> Level complete at" "$err")
[ "$completions" -eq 3 ] || fail "expected 3 level ends seen by the ads, got $completions:" "$err"
[ "$(grep -c "demo ad network started" "$err")" -eq 1 ] || fail "the network was not started exactly once:" "$err"
[ "$(grep -c "<Ads> Interstitial closed; loading the next one" "$err")" -eq "$shows" ] ||
  fail "not every shown interstitial was closed and followed by a new load:" "$err"
case "$mode" in
  shipped) [ "$shows" -eq 3 ] || fail "expected an interstitial after each of the 3 levels, got $shows:" "$err" ;;
  long) [ "$shows" -ge 1 ] && [ "$shows" -lt 3 ] || fail "expected 1 or 2 interstitials with a 100 s cooldown, got $shows:" "$err" ;;
esac
# Game times of the shows, each later than the previous by more than the cooldown.
sed -n 's/.*Level complete at \([0-9.]*\) s; showing an interstitial.*/\1/p' "$err" |
  awk -v cooldown="$cooldown" 'NR > 1 && $1 - last <= cooldown { print "shown at " last " s and again at " $1 " s"; bad = 1 }
                               { last = $1 } END { exit bad }' || fail "interstitials closer than the ${cooldown} s cooldown:" "$err"
exit 0
