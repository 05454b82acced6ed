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

refused() {  # refused DESCRIPTION MESSAGE-PART COMMAND...
  local what=$1 part=$2
  shift 2
  "$@" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  [ "$status" -eq 2 ] || fail "$what: exit status $status, expected 2"
  [ ! -s "$tmp/out" ] || fail "$what: wrote to stdout"
  grep -q -- "$part" "$tmp/err" || fail "$what: no message naming $part: $(cat "$tmp/err")"
}
refused "--threads 257" "--threads" "$rux" 100 2 3 --threads 257
refused "--threads -1" "--threads" "$rux" 100 2 3 --threads -1
refused "--threads x" "--threads" "$rux" 100 2 3 --threads x
refused "RUX_THREADS=many" "RUX_THREADS" env RUX_THREADS=many "$rux" 100 2 3
refused "RUX_THREADS=-3" "RUX_THREADS" env RUX_THREADS=-3 "$rux" 100 2 3
finish
