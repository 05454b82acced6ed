#!/usr/bin/env bash
# The A/B harness reports what the two builds really did:
#   ab_harness_test.sh RUX_AB PLUGIN GOLDEN_DIR
# - one plugin given twice is loaded as two copies, and every call of both
#   gives the golden network (its link count and final stream);
#   MakeNetworkRows hands out the same links as MakeNetwork;
# - networks that differ (B from another stream) and a call that fails are
#   reported with exit status 1 and 2, not as a comparison.
set -uo pipefail
driver=$1 plugin=$2 golden=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_STATUS ARGS...: the output is left in $out.
run() {
  local name=$1 expected=$2; shift 2
  out=$("$driver" "$@" 2>&1)
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected; output:"$'\n'"$out"
}

read -r _ seed rand < "$golden/oneworld.state"
links=$(grep -vc '^#' "$golden/oneworld.edges")
golden_line="300,1,3: the same network from A and B in every call: $links links, .* final stream $seed,$rand;"

run "same plugin twice" 0 -r 3 "$plugin" "$plugin" 300,1,3 2000,2,3
grep -q "$golden_line" <<<"$out" || fail "same plugin twice: not the golden network 300,1,3; output:"$'\n'"$out"
grep -q "^2000,2,3: the same network from A and B in every call" <<<"$out" ||
  fail "same plugin twice: no result for 2000,2,3; output:"$'\n'"$out"
[ "$(grep -c '^  wall A .* B/A .* max' <<<"$out")" -eq 2 ] || fail "same plugin twice: not one timing row per shape"
network=$(grep '^2000,2,3: the same' <<<"$out" | sed 's/; load.*//')

run "rows" 0 --rows -r 1 -w 0 "$plugin" "$plugin" 2000,2,3
[ "$(grep '^2000,2,3: the same' <<<"$out" | sed 's/; load.*//')" = "$network" ] ||
  fail "rows: not the links of MakeNetwork ($network); output:"$'\n'"$out"

run "B from another stream" 1 -r 1 --stream-b 12345,1 "$plugin" "$plugin" 2000,2,3
grep -q "A and B gave different networks" <<<"$out" || fail "B from another stream: not reported; output:"$'\n'"$out"

run "a refused shape" 2 -r 1 "$plugin" "$plugin" 0,1,3
grep -q "A failed on 0,1,3" <<<"$out" || fail "a refused shape: not reported; output:"$'\n'"$out"

[ "$failures" -eq 0 ] && echo "ab harness: all cases passed"
exit $((failures > 0))
