#!/usr/bin/env bash
# Boots the game twice on one data folder and checks the start-up's saved counters:
# startup-twice.sh RAILWARDEN DATA_DIR
set -u
exe="$1"
data="$2"
rm -rf "$data"
for run in 1 2; do
  err=$(mktemp)
  if ! "$exe" --headless --max-speed --frames 600 --data-dir "$data" --log-level debug 2>"$err" >/dev/null; then
    echo "run $run failed:"; cat "$err"; rm -f "$err"; exit 1
  fi
  for needle in "start-up loader state: LoadedGame" "core state: LoadedAllSystems" \
                "scene 'Level' loaded" "scene '[Vorn]SplashScreen' unloaded"; do
    if ! grep -qF -- "$needle" "$err"; then
      echo "run $run: standard error lacks '$needle':"; cat "$err"; rm -f "$err"; exit 1
    fi
  done
  rm -f "$err"
done
for key in Vorn_load_i CurrentUserGameLevelAttempt CurrentUserLevelCount; do
  value=$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='$key'")
  if [ "$value" != "2" ]; then
    echo "after two runs '$key' is '$value', expected 2"; exit 1
  fi
done
