#!/usr/bin/env bash
# Rejected calls under Wine: the error and its identifier arrive through
# mexErrMsgIdAndTxt, the call makes no array, and the stream does not move.
source "$(dirname "$0")/lib.sh" "$@"

usage="Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ..."
# Each row: the host's call (NLHS and inputs) | the error as the host prints it.
bad=rux:badArgument
cases=(
  "1 10 2|[rux:usage]: $usage"
  "1 10 2 3 4|[rux:usage]: $usage"
  "1|[rux:usage]: $usage"
  "0 10 2 3|[rux:usage]: $usage"
  "1 char:a 2 3|[$bad]: NetSize must be of class double"
  "1 10 int32:2 3|[$bad]: NLWs must be of class double"
  "1 10 2 complex:3|[$bad]: NpLW must be real, not complex"
  "1 sparse:10 2 3|[$bad]: NetSize must not be sparse"
  "1 10 [] 3|[$bad]: NLWs must have at least one element"
  "1 NaN 2 3|[$bad]: NetSize must be finite"
  "1 10 Inf 3|[$bad]: NLWs must be finite"
  "1 10 2 -Inf|[$bad]: NpLW must be finite"
  "1 1e12 2 3|[$bad]: NetSize must lie in the 32-bit signed range"
  "1 10 2 -2147483649|[$bad]: NpLW must lie in the 32-bit signed range"
  "1 10 0.9 3|[$bad]: NLWs must be at least 1"
  "1 10 2 -1|[$bad]: NpLW must be at least 1"
  "1 -5 2 3|[$bad]: NLWs*NpLW must not exceed NetSize"
  "1 5 2 3|[$bad]: NLWs*NpLW must not exceed NetSize"
  "1 10 2 1|[$bad]: NpLW must be at least 2 when NetSize exceeds NLWs*NpLW"
  "1 200000 2 3|(out of memory)"
)

# The rejected calls sit between two valid ones, which must be the first two
# networks of the stream.
echo "call 1 10 2 3" > "$work/script"
"$CLI" 10 2 3 --count 2 2>/dev/null | sed 's/^#.*/# 10 x 10/' > "$work/two"
awk '/^# /{n++} n==1' "$work/two" > "$work/expected"
for row in "${cases[@]}"; do
  echo "call ${row%%|*}" >> "$work/script"
  message=${row#*|}
  if [ "${message:0:1}" = "[" ]; then echo "error $message"; else echo "error: $message"; fi >> "$work/expected"
done
echo "call 1 10 2 3" >> "$work/script"
awk '/^# /{n++} n==2' "$work/two" >> "$work/expected"
# Whether the host (64-bit) or the module itself (32-bit, where the byte count
# would wrap) refuses the huge matrix, the text only has to say that memory
# ran out; the module's own error says so with its identifier.
expect "rejected calls raise their error and leave the stream alone" "$work/script" "$work/expected" \
  's/^error\( \[rux:outOfMemory\]\)\?: .*out of memory.*/error: (out of memory)/I'

# A bad RUX_THREADS (the rule of every front end: nothing around the number)
# is refused with the other arguments, before the output is made: also for a
# matrix the host could never make.
for value in abc ' 5' 257; do
  message="[$bad]: RUX_THREADS must be a whole number from 0 (the default count) to 256, not '$value'"
  printf 'call 1 10 2 3\ncall 1 200000 2 3\n' > "$work/script"
  printf 'error %s\nerror %s\n' "$message" "$message" > "$work/expected"
  RUX_THREADS=$value expect "RUX_THREADS='$value' is refused before the output is made" "$work/script" \
    "$work/expected"
done

finish
