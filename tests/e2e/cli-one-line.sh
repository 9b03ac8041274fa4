#!/usr/bin/env bash
# Texts from outside the game with control characters in them (a remote-configuration value, a
# data folder's name) stay on their log line, escaped, in the terminal and in the log file; no
# line of the game's own can be faked and no escape sequence reaches the terminal:
#   cli-one-line.sh RAILWARDEN DATA_DIR
set -u
exe="$1" data="$2"
rm -rf "$data"
mkdir -p "$data"
err="$data/stderr" log="$data/state/railwarden/railwarden.log"
fail() { echo "$1"; cat -A "$err"; [ -f "$log" ] && { echo "--- log file:"; cat -A "$log"; }; exit 1; }
echo '{"AdsShow": true, "CooldownAdsShow": 30, "IronSourceAndroidId": "a\nb\u0000c\u001b[31mred\tend"}' \
  >"$data/config.json"
saves="$data/new"$'\n'"line"
XDG_STATE_HOME="$data/state" "$exe" --headless --max-speed --autoplay --frames 300 --seed 4 --data-dir "$saves" \
  --remote-config "$data/config.json" </dev/null 2>"$err" >/dev/null || fail "the run failed:"
# Control bytes other than the line ends.
controls() { tr -d '\n' <"$1" | tr -cd '\000-\037\177' | wc -c; }
key='demo ad network started (key "a\nb\x00c\x1b[31mred\tend")'
for file in "$err" "$log"; do
  grep -qF -- "$key" "$file" || fail "$file lacks the escaped key: $key"
  grep -qF -- "data folder: $data/new\\nline" "$file" || fail "$file lacks the escaped data folder:"
  [ "$(controls "$file")" = 0 ] || fail "$file holds control characters:"
  ! grep -qxE 'line|b' "$file" || fail "$file holds a line made by a newline in a message:"
done
grep -qF -- "--data-dir \$'$data/new\\nline'" "$log" || fail "the run header lacks the data folder as a shell takes it back:"
# Each line of the log file is the run's header or a timed entry.
! grep -vE '^(=== run started | *[0-9]+\.[0-9]{3}s \[[a-z]+\] )' "$log" || fail "the log file has a line that is neither:"
exit 0
