#!/usr/bin/env bash
# The module's arithmetic does not depend on the x87 precision of the calling
# thread, which a library loaded into MATLAB may have lowered: at 24, 53 and
# 64 bits every call (each from the load state) gives the command-line tool's network and state. (A
# 32-bit module that computed on the x87 unit gives other networks at 24 bits.)
source "$(dirname "$0")/lib.sh" "$@"

for bits in 24 53 64; do
  printf 'x87precision %s\ncall 2 20000 10 5 [10000000,1]\ncall 2 3000 1 5 [10000000,1]\n' "$bits" > "$work/script"
  : > "$work/expected"
  for shape in "20000 10 5" "3000 1 5"; do
    read -r n l p <<< "$shape"
    "$CLI" $shape 2>"$work/state" | sed "s/^#.*/# $n x $n/" >> "$work/expected"
    echo "output 2: $(sed -n 's/^state //p' "$work/state")" >> "$work/expected"
  done
  expect "x87 precision of $bits bits: the tool's networks and states" "$work/script" "$work/expected"
done

finish
