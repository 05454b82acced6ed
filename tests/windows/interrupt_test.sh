#!/usr/bin/env bash
# Ctrl-C under Wine: the host's utIsInterruptPending turns true at its k-th
# poll. The call ends with rux:interrupted and has asked exactly k times; it
# leaves no array behind, also when the output was made (from the second poll
# on), and the stream does not move. A query that stays false changes nothing.
source "$(dirname "$0")/lib.sh" "$@"

# The first network of each call below, from the load state, and the second.
"$CLI" 1200 6 7 --count 2 2>/dev/null | sed 's/^#.*/# 1200 x 1200/' > "$work/two"

{
  for k in 1 2 3; do
    echo "interrupt $k"
    echo "call 1 1200 6 7"
    echo "polls"
  done
  echo "interrupt 0"
  echo "call 1 1200 6 7"
  echo "interrupt 1000000"
  echo "call 1 1200 6 7"
} > "$work/script"
{
  for k in 1 2 3; do
    echo "error [rux:interrupted]: interrupted"
    echo "polls $k"
  done
  cat "$work/two"
} > "$work/expected"
expect "an interrupt at poll 1, 2 or 3 stops the call and leaves the stream alone" "$work/script" "$work/expected"

finish
