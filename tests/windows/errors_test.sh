#!/usr/bin/env bash
# Rejected calls under Wine: the error text arrives through mexErrMsgTxt, the
# call makes no array, and the stream does not move.
source "$(dirname "$0")/lib.sh" "$@"

usage="Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ..."
# Each row: the host's call (NLHS and inputs) | the error text.
cases=(
  "1 10 2|$usage"
  "1 10 2 3 4|$usage"
  "1|$usage"
  "0 10 2 3|$usage"
  "1 char:a 2 3|NetSize must be of class double"
  "1 10 int32:2 3|NLWs must be of class double"
  "1 10 2 complex:3|NpLW must be real, not complex"
  "1 sparse:10 2 3|NetSize must not be sparse"
  "1 10 [] 3|NLWs must have at least one element"
  "1 NaN 2 3|NetSize must be finite"
  "1 10 Inf 3|NLWs must be finite"
  "1 10 2 -Inf|NpLW must be finite"
  "1 1e12 2 3|NetSize must lie in the 32-bit signed range"
  "1 10 2 -2147483649|NpLW must lie in the 32-bit signed range"
  "1 10 0.9 3|NLWs must be at least 1"
  "1 10 2 -1|NpLW must be at least 1"
  "1 -5 2 3|NLWs*NpLW must not exceed NetSize"
  "1 5 2 3|NLWs*NpLW must not exceed NetSize"
  "1 10 2 1|NpLW must be at least 2 when NetSize exceeds NLWs*NpLW"
  "1 200000 2 3|(out of memory)"
)

# The rejected calls sit between two valid ones, which must be the first two
# networks of the stream.
echo "call 1 10 2 3" > "$work/script"
"$CLI" 10 2 3 --count 2 2>/dev/null | sed 's/^#.*/# 10 x 10/' > "$work/two"
awk '/^# /{n++} n==1' "$work/two" > "$work/expected"
for row in "${cases[@]}"; do
  echo "call ${row%%|*}" >> "$work/script"
  echo "error: ${row#*|}" >> "$work/expected"
done
echo "call 1 10 2 3" >> "$work/script"
awk '/^# /{n++} n==2' "$work/two" >> "$work/expected"
# Whether the host or the module itself refuses the huge matrix, the text only
# has to say that memory ran out.
expect "rejected calls raise their error and leave the stream alone" "$work/script" "$work/expected" \
  's/^error: .*out of memory.*/error: (out of memory)/I'

finish
