# Shared by the Wine tests: runs the test host on a script of calls and builds
# the expected output from the command-line tool. Sourced with the test's
# arguments: WINE WINEPATH HOST MODULE CLI.
set -euo pipefail
export LC_ALL=C  # output is parsed and compared
if [ $# -ne 5 ]; then
  echo "usage: $0 WINE WINEPATH HOST MODULE CLI" >&2
  exit 2
fi
WINE=$1 HOST=$3 MODULE=$4 CLI=$5
MODULE_WIN=$("$2" -w "$MODULE")
[ -x "$CLI" ] || { echo "command-line tool not found: $CLI" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Stream state for cli_call: empty means the load state (the tool's default).
state=""

# cli_call NETSIZE NLWS NPLW: prints what the host prints for a call that
# continues the stream in $state, and moves $state on.
cli_call() {
  local options=()
  if [ -n "$state" ]; then options=(--seed "${state% *}" --rand-state "${state#* }"); fi
  "$CLI" "$1" "$2" "$3" "${options[@]}" 2>"$work/state" > "$work/links"
  sed "s/^#.*/# $1 x $1/" "$work/links"
  state=$(sed -n 's/^state //p' "$work/state")
}

# expect NAME SCRIPT EXPECTED [SED]: runs the host on SCRIPT and compares its
# output, passed through the sed script SED if given, with EXPECTED; a
# difference or a failing host counts as a failure.
expect() {
  local name=$1 script=$2 expected=$3 filter=${4:-} actual="$work/actual" status=0
  "$WINE" "$HOST" "$MODULE_WIN" < "$script" > "$work/raw" 2> "$work/host.err" || status=$?
  sed -e "$filter" "$work/raw" > "$actual"
  if [ "$status" -eq 0 ] && diff -u "$expected" "$actual" > "$work/diff"; then
    echo "ok: $name"
    return
  fi
  failures=$((failures + 1))
  echo "FAIL: $name (host exit status $status)"
  head -n 40 "$work/diff" "$work/host.err" 2>/dev/null || true
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
}
