#!/usr/bin/env bash
# Runs a command and checks its exit code: expect-exit.sh CODE [--stderr-has TEXT] -- CMD...
set -u
want="$1"; shift
needle=""
if [ "${1:-}" = "--stderr-has" ]; then needle="$2"; shift 2; fi
[ "${1:-}" = "--" ] && shift
err=$(mktemp)
"$@" 2>"$err" >/dev/null
code=$?
if [ "$code" != "$want" ]; then
  echo "expected exit code $want, got $code from: $*"; cat "$err"; rm -f "$err"; exit 1
fi
if [ -n "$needle" ] && ! grep -q -- "$needle" "$err"; then
  echo "standard error lacks '$needle':"; cat "$err"; rm -f "$err"; exit 1
fi
rm -f "$err"
