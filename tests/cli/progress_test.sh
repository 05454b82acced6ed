#!/usr/bin/env bash
# Progress on stderr: shown, then erased, when stderr is a terminal (script(1)
# gives the run a pseudo-terminal) and the run takes more than about a
# second; never when stderr is a file, unless --progress asks for lines in a
# log. Standard output is the same either way.
set -u
rux=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
command -v script >/dev/null || { echo "skipped: script(1) from util-linux is not installed"; exit 77; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The progress line of a run of n nodes.
progress_line() { echo "rux: network 1 of 1: [0-9]* of $n nodes ([0-9]*%), [0-9]* nodes/s"; }

# Grow the network until one run on a terminal takes at least two seconds, so
# the check holds for a generator of any speed and for sanitizer builds.
n=100000
while :; do
  args="$n $((n / 300)) 5"
  start=$(now_ms)
  script -qec "'$rux' $args >'$tmp/tty.out' </dev/null" /dev/null </dev/null >"$tmp/tty.err"
  [ $(($(now_ms) - start)) -ge 2000 ] || [ "$n" -ge 12800000 ] && break
  n=$((n * 2))
done

"$rux" $args >"$tmp/file.out" 2>"$tmp/file.err"
[ "$(wc -l <"$tmp/file.err")" = 1 ] && grep -qE '^state [0-9]+ [0-9]+$' "$tmp/file.err" ||
  fail "stderr to a file holds more than the state line: $(head -c 300 "$tmp/file.err" | od -c | head -n 5)"
grep -q 'nodes/s' "$tmp/tty.err" || fail "rux $args: no progress on a terminal: $(head -c 300 "$tmp/tty.err" | od -c | head -n 5)"
grep -q "$(progress_line)" "$tmp/tty.err" || fail "progress line: $(head -c 200 "$tmp/tty.err")"
# Erased before the state line: what follows the last erase is that line alone.
[ "$(sed 's/.*\x1b\[K//' "$tmp/tty.err" | tr -d '\r')" = "$(cat "$tmp/file.err")" ] ||
  fail "the progress line is not erased before the state line"
cmp -s "$tmp/tty.out" "$tmp/file.out" || fail "standard output differs on a terminal"

# --progress into a log: whole lines, no terminal controls, the state line last.
# The same binary runs at different speeds from process to process, so a run
# that took two seconds on the terminal may end inside the one-second delay
# here; then the network grows and the log run is repeated. A run of two
# seconds or more with no line is a finding.
while :; do
  start=$(now_ms)
  "$rux" $args --progress >"$tmp/log.out" 2>"$tmp/log.err"
  took=$(($(now_ms) - start))
  grep -qx "$(progress_line)" "$tmp/log.err" && break
  if [ "$took" -ge 2000 ] || [ "$n" -ge 12800000 ]; then
    fail "--progress: no progress line in a log of $took ms: $(head -c 300 "$tmp/log.err" | od -c | head -n 5)"
    break
  fi
  n=$((n * 2))
  args="$n $((n / 300)) 5"
  "$rux" $args >"$tmp/file.out" 2>"$tmp/file.err"
done
[ "$(grep -vcx "$(progress_line)" "$tmp/log.err")" = 1 ] ||
  fail "--progress: the log holds other lines: $(head -c 300 "$tmp/log.err" | od -c | head -n 5)"
[ "$(tail -n 1 "$tmp/log.err")" = "$(cat "$tmp/file.err")" ] || fail "--progress: the state line is not last"
cmp -s "$tmp/log.out" "$tmp/file.out" || fail "--progress: standard output differs"

finish
