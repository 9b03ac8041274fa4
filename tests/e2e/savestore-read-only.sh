#!/usr/bin/env bash
# Plays once to make a save store, makes prefs.sqlite3 read-only and plays again: the second run
# must reach the level and exit 0, say once which file it cannot save to, and leave the file as
# it was; made writable again, the file takes a third run's saves:
# savestore-read-only.sh RAILWARDEN DATA_DIR
# Root ignores file permissions, so as root the second run drops to the unprivileged user nobody.
set -u
exe="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data/state"
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT
file="$data/saves/prefs.sqlite3"

XDG_STATE_HOME="$data/state" "$exe" --headless --max-speed --frames 300 --data-dir "$data/saves" 2>"$err" >/dev/null ||
  fail "the first run failed:" "$err"
[ -f "$file" ] || fail "the first run left no $file"
before=$(sha256sum <"$file")

chmod a-w "$file"
as=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || fail "running as root needs setpriv (util-linux) to drop to nobody"
  chmod -R a+rwX "$data/state"
  chmod 0777 "$data/saves"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
XDG_STATE_HOME="$data/state" "${as[@]}" "$exe" --headless --max-speed --frames 900 --data-dir "$data/saves" \
  --log-level debug 2>"$err" >/dev/null || fail "the run on a read-only save store failed (exit $?):" "$err"
if [ ${#as[@]} -gt 0 ]; then
  # Make sure the permissions did bind: the unprivileged user cannot write the file.
  "${as[@]}" sh -c "test ! -w '$file'" || fail "the read-only file is writable for nobody"
fi
grep -qF "scene 'Level' loaded" "$err" || fail "the run did not reach the level:" "$err"
[ "$(grep -cF "Cannot save preferences to $file" "$err")" = 1 ] ||
  fail "expected exactly one line saying it cannot save to $file:" "$err"
[ "$(sha256sum <"$file")" = "$before" ] || fail "the read-only file changed"

# Made writable again, the file takes the next run's saves, whatever the read-only run left
# beside it (its -wal and -shm files carry the read-only mode).
chmod a+w "$file"
XDG_STATE_HOME="$data/state" "${as[@]}" "$exe" --headless --max-speed --frames 300 --data-dir "$data/saves" \
  2>"$err" >/dev/null || fail "the run on the file made writable again failed (exit $?):" "$err"
grep -qF "Cannot save preferences" "$err" && fail "the file made writable again still refuses the saves:" "$err"
launches=$(sqlite3 "file:$file?mode=ro" "select value from prefs where key = 'Vorn_load_i'")
[ "$launches" = 2 ] || fail "the launch counter reads '$launches' after the third run, expected 2 (the read-only run saved none)" "$err"
chmod u+w "$file"
exit 0
