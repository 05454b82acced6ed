#!/usr/bin/env bash
# The module under Wine gives the command-line tool's networks, call by call,
# on one random stream that starts again when the module is reloaded.
source "$(dirname "$0")/lib.sh" "$@"

printf 'call 1 10 2 3\n%.0s' 1 2 3 > "$work/script"
"$CLI" 10 2 3 --count 3 2>/dev/null | sed 's/^#.*/# 10 x 10/' > "$work/expected"
expect "first calls after load are the networks of --count 3" "$work/script" "$work/expected"

# Each row: the host's call (NLHS and inputs) | the arguments it stands for.
calls=(
  "1 10 2 3|10 2 3"
  "1 30 3 4|30 3 4"
  "2 25.9 1 5.99|25 1 5"          # two outputs asked for; truncation toward zero
  "1 [12,40] [2,9] [3,1]|12 2 3"  # only the first element is read
  "1 9 3 3|9 3 3"                 # nothing to grow
  "1 1 1 1|1 1 1"
  "1 1200 6 7|1200 6 7"
  "1 10 2 3|10 2 3"
)
: > "$work/script"
: > "$work/expected"
state=""
for row in "${calls[@]}"; do
  echo "call ${row%%|*}" >> "$work/script"
  cli_call ${row#*|} >> "$work/expected"
done
expect "calls with different arguments continue one stream" "$work/script" "$work/expected"

printf 'call 1 10 2 3\ncall 1 20 2 4\nreload\ncall 1 10 2 3\ncall 1 20 2 4\n' > "$work/script"
state=""
{ cli_call 10 2 3; cli_call 20 2 4; } > "$work/expected"
state=""
{ cli_call 10 2 3; cli_call 20 2 4; } >> "$work/expected"
expect "reloading the module starts the stream again" "$work/script" "$work/expected"

finish
