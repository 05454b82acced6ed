#!/usr/bin/env bash
# ruxsparse under Wine: call for call the command-line tool's networks, as a
# sparse matrix, with the state after the call and the 1-based world of every
# node; from the module's stream (which starts again when the module is
# reloaded) or from a state of the call's own, which leaves the module's
# stream alone. Rejected calls make no array and do not move the stream.
source "$(dirname "$0")/lib.sh" "$@"

# expected NLHS NETSIZE NLWS NPLW [SEED RANDSTATE]: what the host prints for
# the call; without SEED it continues the stream in $state and moves it on.
expected() {
  local nlhs=$1 from=(${state:+--seed ${state% *} --rand-state ${state#* }})
  [ $# -eq 6 ] && from=(--seed "$5" --rand-state "$6")
  "$CLI" "$2" "$3" "$4" "${from[@]}" 2>"$work/state" | sed "s/^#.*/# $2 x $2/"
  local after
  after=$(sed -n 's/^state //p' "$work/state")
  [ "$nlhs" -ge 2 ] && echo "output 2: $after"
  if [ "$nlhs" -ge 3 ]; then
    "$CLI" "$2" "$3" "$4" "${from[@]}" --format graphml 2>/dev/null |
      sed -n 's/.*<data key="world">\([0-9]*\)<.*/\1/p' | awk '{ printf " %d", $1 + 1 } END { print "" }' |
      sed 's/^/output 3:/'
  fi
  [ $# -eq 6 ] || state=$after
}

# Each row: NLHS NETSIZE NLWS NPLW [SEED RANDSTATE], on one stream.
calls=(
  "1 10 2 3"
  "2 30 3 4"
  "3 40 1 5"
  "3 12 4 3"            # nothing to grow
  "3 500 10 5 2024 77"  # a state of its own: the module's stream stays
  "2 1200 6 7"
  "3 25 2 2 0 4294967295"
  "1 10 2 3"
)
: > "$work/script"
: > "$work/expected"
state=""
for row in "${calls[@]}"; do
  read -r -a f <<< "$row"
  if [ ${#f[@]} -eq 6 ]; then
    echo "call ${f[0]} ${f[1]} ${f[2]} ${f[3]} [${f[4]},${f[5]}]" >> "$work/script"
  else
    echo "call $row" >> "$work/script"
  fi
  expected "${f[@]}" >> "$work/expected"
done
expect "calls continue one stream, or start from a state of their own" "$work/script" "$work/expected"

printf 'call 1 10 2 3\nreload\ncall 2 10 2 3\n' > "$work/script"
state=""
expected 1 10 2 3 > "$work/expected"
state=""
expected 2 10 2 3 >> "$work/expected"
expect "reloading the module starts the stream again" "$work/script" "$work/expected"

usage="Input 3 paras, e.g., S = ruxsparse(NetSize, NLWs, NpLW); ..."
bad=rux:badArgument
cases=(
  "4 10 2 3|[rux:usage]: $usage"
  "1 10 2 3 [1,2] 5|[rux:usage]: $usage"
  "0 10 2 3|[rux:usage]: $usage"
  "1 10 2 3 4|[$bad]: state0 must have two elements, [Seed RandState]"
  "1 10 2 3 [-1,0]|[$bad]: state0 must have a Seed that is a whole number in 0 .. 2147483646"
  "1 10 2 3 [1,0.5]|[$bad]: state0 must have a RandState that is a whole number in 0 .. 4294967295"
  "1 10 2 3 sparse:1|[$bad]: state0 must not be sparse"
  "1 5 2 3|[$bad]: NLWs*NpLW must not exceed NetSize"
)
state=""
echo "call 1 10 2 3" > "$work/script"
expected 1 10 2 3 > "$work/expected"
for row in "${cases[@]}"; do
  echo "call ${row%%|*}" >> "$work/script"
  echo "error ${row#*|}" >> "$work/expected"
done
echo "call 1 10 2 3" >> "$work/script"
expected 1 10 2 3 >> "$work/expected"
expect "rejected calls raise their error and leave the stream alone" "$work/script" "$work/expected"

finish
