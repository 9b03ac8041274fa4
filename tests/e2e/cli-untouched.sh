#!/usr/bin/env bash
# Values refused with exit code 2 leave the data folder unmade and the state-hash file as it
# was: an unregistered --scene, and a --remote-config of another scheme given with a
# --state-hash file: cli-untouched.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
fail() { echo "$1"; exit 1; }
export XDG_STATE_HOME="$data/state"

"$exe" --headless --frames 1 --scene NoSuchScene --data-dir "$data/scene" >/dev/null 2>&1
code=$?
[ "$code" = 2 ] || fail "--scene NoSuchScene: exit code $code, expected 2"
[ ! -e "$data/scene" ] || fail "--scene NoSuchScene made the data folder"

printf 'earlier lines\n' >"$data/hashes.txt"
"$exe" --headless --autoplay --max-speed --levels 1 --data-dir "$data/config" --state-hash "$data/hashes.txt" \
  --remote-config ftp://example.org/c.json >/dev/null 2>&1
code=$?
[ "$code" = 2 ] || fail "--remote-config ftp://…: exit code $code, expected 2"
[ ! -e "$data/config" ] || fail "--remote-config ftp://… made the data folder"
[ "$(cat "$data/hashes.txt")" = "earlier lines" ] || fail "--remote-config ftp://… emptied the state-hash file"
exit 0
