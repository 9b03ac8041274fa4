#!/usr/bin/env bash
# The README's Running section and --help name the same flags, each with the same value name:
# help-matches-readme.sh RAILWARDEN README
set -u
exe="$1" readme="$2"
help=$("$exe" --help) || { echo "--help failed"; exit 1; }
# "--frames N" from the help's option lines (the first column), "--help" left out.
from_help=$(printf '%s\n' "$help" | sed -n 's/^  \(-h,\)\{0,1\}\(--[a-z-]*\)\( [A-Z][A-Z]*\)\{0,1\} .*/\2\3/p' | grep -v '^--help' | sort -u)
# "`--frames N`" from the README's Running section, at the start of each list item.
from_readme=$(sed -n '/^## Running/,/^## /p' "$readme" | sed -n 's/^- `\(--[a-z-]*\)\( [A-Z][A-Z]*\)\{0,1\}`.*/\1\2/p' | sort -u)
if [ -z "$from_help" ] || [ "$from_help" != "$from_readme" ]; then
  echo "--help and the README's Running section name different flags:"
  diff <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_readme") | sed 's/^</  --help:/; s/^>/  README:/'
  exit 1
fi
