#!/usr/bin/env bash
# Seeded runs repeat: two headless, fixed-step runs of five autoplayed levels with one seed write
# the same five "level N HASH" lines, and a run with another seed writes other ones:
# state-hash.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
fail() { echo "$1"; [ -n "${2:-}" ] && tail -n 30 "$2"; exit 1; }
levels=5

# The three runs have folders of their own, so they run side by side.
run() {  # run NAME SEED
  XDG_STATE_HOME="$data/$1/state" timeout 540 "$exe" --headless --max-speed --autoplay --levels "$levels" \
    --seed "$2" --data-dir "$data/$1/saves" --state-hash "$data/$1.hash" 2>"$data/$1.log" >/dev/null
  echo $? >"$data/$1.rc"
}
# A file left by an earlier run is emptied first.
echo "level 9 0000000000000000" >"$data/first.hash"
run first 11 &
run again 11 &
run other 12 &
wait
for name in first again other; do
  [ "$(cat "$data/$name.rc")" = 0 ] || fail "the $name run exited with $(cat "$data/$name.rc"):" "$data/$name.log"
  want=$(seq 1 "$levels" | sed 's/.*/level &/')
  got=$(sed 's/ [0-9a-f]\{16\}$//' "$data/$name.hash")
  [ "$got" = "$want" ] || fail "the $name run's file is not one 'level N HASH' line per level 1 to $levels:
$(cat "$data/$name.hash")"
  # Each line is also the level the game logged as complete.
  for n in $(seq 1 "$levels"); do
    grep -qF "Game: level $n complete" "$data/$name.log" || fail "the $name run did not log level $n complete" "$data/$name.log"
  done
done
diff "$data/first.hash" "$data/again.hash" >"$data/diff" ||
  fail "two runs with seed 11 wrote different hashes:" "$data/diff"
# Levels differ among themselves, so a hash of a constant would show here.
[ "$(sort -u -k3 "$data/first.hash" | wc -l)" -eq "$levels" ] || fail "the levels' hashes repeat: $(cat "$data/first.hash")"
cmp -s "$data/first.hash" "$data/other.hash" && fail "seeds 11 and 12 wrote the same hashes: $(cat "$data/first.hash")"
exit 0
