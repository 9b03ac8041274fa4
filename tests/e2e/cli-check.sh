#!/usr/bin/env bash
# Runs a command and checks its exit code and what it wrote:
#   cli-check.sh CODE [CHECK...] -- CMD...
# CHECKs: --err-has TEXT, --err-lacks TEXT, --err-once TEXT (on exactly one line),
# --out-has TEXT, --out-lacks TEXT, --file-has FILE REGEX (grep -E), --fresh DIR (removed
# before the run). TEXT is matched as a fixed string.
set -u
want="$1"; shift
checks=()
fresh=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --fresh) fresh+=("$2"); shift 2 ;;
    --file-has) checks+=("$1" "$2" "$3"); shift 3 ;;
    *) checks+=("$1" "$2"); shift 2 ;;
  esac
done
[ "${1:-}" = "--" ] && shift
for dir in "${fresh[@]+"${fresh[@]}"}"; do rm -rf "$dir"; done
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" </dev/null >"$out" 2>"$err"
code=$?
show() { echo "--- standard output:"; cat "$out"; echo "--- standard error:"; cat "$err"; exit 1; }
[ "$code" = "$want" ] || { echo "expected exit code $want, got $code from: $*"; show; }
set -- "${checks[@]+"${checks[@]}"}"
while [ $# -gt 0 ]; do
  case "$1" in
    --err-has) grep -qF -- "$2" "$err" || { echo "standard error lacks '$2'"; show; }; shift 2 ;;
    --err-lacks) ! grep -qF -- "$2" "$err" || { echo "standard error holds '$2'"; show; }; shift 2 ;;
    --err-once)
      n=$(grep -cF -- "$2" "$err")
      [ "$n" = 1 ] || { echo "standard error holds '$2' on $n lines, expected one"; show; }; shift 2 ;;
    --out-has) grep -qF -- "$2" "$out" || { echo "standard output lacks '$2'"; show; }; shift 2 ;;
    --out-lacks) ! grep -qF -- "$2" "$out" || { echo "standard output holds '$2'"; show; }; shift 2 ;;
    --file-has)
      grep -qE -- "$3" "$2" 2>/dev/null || { echo "$2 has no line matching '$3':"; cat "$2" 2>/dev/null; show; }
      shift 3 ;;
    *) echo "cli-check.sh: unknown check '$1'"; exit 2 ;;
  esac
done
exit 0
