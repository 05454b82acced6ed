#!/usr/bin/env bash
# --threads and RUX_THREADS from outside: the same networks and final state
# for every thread count, on a shape whose searches go to the team; bad
# counts refused with status 2 before any output.
set -u
rux=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

"$rux" 30000 1 5 --threads 1 >"$tmp/one" 2>"$tmp/one.state" || fail "--threads 1 failed"
for threads in 2 3 32 0; do
  "$rux" 30000 1 5 --threads "$threads" >"$tmp/many" 2>"$tmp/many.state" || fail "--threads $threads failed"
  cmp -s "$tmp/one" "$tmp/many" || fail "--threads $threads: other networks than --threads 1"
  cmp -s "$tmp/one.state" "$tmp/many.state" || fail "--threads $threads: other final state than --threads 1"
done
RUX_THREADS=5 "$rux" 30000 1 5 >"$tmp/env" 2>"$tmp/env.state" || fail "RUX_THREADS=5 failed"
cmp -s "$tmp/one" "$tmp/env" && cmp -s "$tmp/one.state" "$tmp/env.state" || fail "RUX_THREADS=5: other networks or state"
# --threads wins over a bad RUX_THREADS.
RUX_THREADS=bad "$rux" 100 2 3 --threads 2 >/dev/null 2>&1 || fail "--threads 2 with RUX_THREADS=bad failed"

# Under an address-space limit, the thread count does not decide whether a
# network comes out: from the smallest limit (to 512 KB) at which one thread
# makes it, 12 MB more (the stacks of 32 workers take 8 MB) are enough for 2, 8
# and 32 threads, which give the same network and state.
fits() {  # fits LIMIT_KB THREADS: runs 60000 1 5 under the limit
  (ulimit -v "$1"; exec "$rux" 60000 1 5 --threads "$2") >"$tmp/limited" 2>"$tmp/limited.state"
}
if fits 1048576 1; then
  cp "$tmp/limited" "$tmp/unlimited"
  cp "$tmp/limited.state" "$tmp/unlimited.state"
  low=8192 high=262144
  fits "$high" 1 || fail "60000 1 5 does not fit in $high KB"
  while [ $((high - low)) -gt 512 ]; do
    middle=$(((low + high) / 2))
    if fits "$middle" 1; then high=$middle; else low=$middle; fi
  done
  for threads in 2 8 32; do
    if fits $((high + 12288)) "$threads"; then
      cmp -s "$tmp/unlimited" "$tmp/limited" && cmp -s "$tmp/unlimited.state" "$tmp/limited.state" ||
        fail "--threads $threads under $((high + 12288)) KB: other network or state"
    else
      fail "--threads $threads does not fit in $((high + 12288)) KB, one thread fits in $high KB"
    fi
  done
else
  echo "skipped: address-space limits (the tool cannot run under a 1 GB limit here)"
fi

# Bad counts: one rule and one message for --threads and RUX_THREADS, found
# with the other arguments, so status 2 with no output and no state line, also
# for an output FIFO that has no reader (it is never opened).
refused() {  # refused DESCRIPTION SOURCE VALUE COMMAND...
  local what=$1 source=$2 value=$3
  shift 3
  "$@" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  [ "$status" -eq 2 ] || fail "$what: exit status $status, expected 2"
  [ ! -s "$tmp/out" ] || fail "$what: wrote to stdout"
  grep -q '^state ' "$tmp/err" && fail "$what: printed a state line"
  [ "$(cat "$tmp/err")" = "rux: $source must be a whole number from 0 (the default count) to 256, not '$value'" ] ||
    fail "$what: message '$(cat "$tmp/err")'"
}
for value in 257 -1 x ' 5' '5 ' '' 1e2; do
  refused "--threads '$value'" --threads "$value" "$rux" 100 2 3 --threads "$value"
done
tab=$(printf '\t')
for value in many -3 257 ' 5' '5 ' "${tab}5" ' 7 ' abc; do
  refused "RUX_THREADS='$value'" RUX_THREADS "$value" env RUX_THREADS="$value" "$rux" 10 2 3
done
mkfifo "$tmp/fifo"
refused "RUX_THREADS=abc with a FIFO output" RUX_THREADS abc \
  timeout 20 env RUX_THREADS=abc "$rux" 10 2 3 --output "$tmp/fifo"
refused "--threads 257 with a FIFO output" --threads 257 timeout 20 "$rux" 10 2 3 --threads 257 --output "$tmp/fifo"
finish
