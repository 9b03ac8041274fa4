#!/usr/bin/env bash
# Files from outside that are no plain readable files: a pipe or device as the remote
# configuration, pipes in the data folder, an unreadable save store, an empty one. Each run must
# end by itself (a blocked open would hang it) with the exit code and message the case expects:
# files.sh CASE RAILWARDEN DATA_DIR
# Root reads every file, so the unreadable cases run the game as the unprivileged user nobody.
set -u
case_name="$1"
exe="$2"
data="$3"
rm -rf "$data"
mkdir -p "$data/state"
saves="$data/saves"
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "$case_name: $1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

as=()
unprivileged() {
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || fail "running as root needs setpriv (util-linux) to drop to nobody"
    chmod -R a+rwX "$data/state"
    chmod 0755 "$data"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  fi
}
# Runs the game briefly; sets $code. A run that hangs is killed and fails the case.
play() {
  XDG_STATE_HOME="$data/state" timeout -s KILL 120 "${as[@]}" "$exe" --headless --max-speed --frames 120 \
    --data-dir "$saves" "$@" 2>"$err" >/dev/null
  code=$?
  [ "$code" = 137 ] && fail "the run hung and was killed" "$err"
}
expect() {  # expect CODE TEXT...
  [ "$code" = "$1" ] || fail "expected exit code $1, got $code" "$err"
  shift
  for text in "$@"; do grep -qF -- "$text" "$err" || fail "standard error lacks '$text'" "$err"; done
}
listing() { (cd "$saves" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
first_run() {
  play
  expect 0
  [ -f "$saves/prefs.sqlite3" ] || fail "the first run left no save store"
}

case "$case_name" in
  remote_config_device)
    play --remote-config /dev/zero
    expect 0 "/dev/zero: is a device, not a regular file; using default values"
    ;;
  remote_config_fifo)
    mkfifo "$data/remote.json"
    play --remote-config "$data/remote.json"
    expect 0 "is a named pipe (FIFO), not a regular file; using default values"
    ;;
  remote_config_too_big)
    head -c 2000000 /dev/zero | tr '\0' ' ' >"$data/remote.json"
    play --remote-config "$data/remote.json"
    expect 0 "is larger than 1 MiB"
    ;;
  data_folder_fifos)
    # The cache and the analytics file are pipes nobody reads: warned, never waited for.
    mkdir -p "$saves"
    mkfifo "$saves/remote-config-cache.json" "$saves/analytics.jsonl"
    play --remote-config "$data/missing.json"
    expect 0 "remote-config-cache.json: is a named pipe (FIFO)" "analytics.jsonl (it is a named pipe (FIFO)" \
      "stopped after 120 frames"
    ;;
  store_fifo)
    mkdir -p "$saves"
    mkfifo "$saves/prefs.sqlite3"
    play
    expect 1 "cannot use the data folder" "prefs.sqlite3 cannot be read: it is a named pipe (FIFO)"
    [ -p "$saves/prefs.sqlite3" ] || fail "the pipe was replaced"
    ;;
  store_unreadable | folder_unreadable)
    first_run
    unprivileged
    chmod 0777 "$saves"
    if [ "$case_name" = store_unreadable ]; then chmod 0000 "$saves/prefs.sqlite3"; fi
    before=$(listing)
    if [ "$case_name" = folder_unreadable ]; then chmod 0000 "$saves"; fi
    play
    chmod 0777 "$saves"
    expect 1 "cannot use the data folder" "prefs.sqlite3 cannot be read: Permission denied"
    grep -qF "scene 'Level' loaded" "$err" && fail "the game started anyway" "$err"
    [ "$(listing)" = "$before" ] || fail "the data folder was changed"
    ;;
  store_empty)
    mkdir -p "$saves"
    : >"$saves/prefs.sqlite3"
    play
    expect 0 "save store $saves/prefs.sqlite3 was empty (0 bytes); a new game starts"
    [ -s "$saves/prefs.sqlite3" ] || fail "the empty file did not become the new store"
    play
    expect 0
    grep -qF "was empty" "$err" && fail "a store with saves was called empty" "$err"
    ;;
  *) fail "no such case" ;;
esac
exit 0
