#!/usr/bin/env bash
# --stats from outside: figures worked out by hand for the seeded networks,
# every figure but the clustering recounted from the edges and GraphML output
# of the same network, and where the summary goes.
set -u
rux=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

# expect_figures REPORT "name=value|name=value|...": exact figures.
expect_figures() {
  local report=$1 pair name value
  IFS='|' read -r -a pairs <<<"$2"
  for pair in "${pairs[@]}"; do
    name=${pair%%=*} value=${pair#*=}
    [ "$(field "$name" "$report")" = "$value" ] || fail "$report: $name is '$(field "$name" "$report")', expected '$value'"
  done
}

# bins REPORT: the rows of the degree table as "label nodes".
bins() { awk '/^  degree / { on = 1; next } on { print $1, $2 }' "$1"; }

# Two triangles, and three single-member worlds.
"$rux" 6 2 3 --stats >"$tmp/triangles" 2>/dev/null
expect_figures "$tmp/triangles" "nodes=6|links=6|worlds=2|mean degree=2.000|max degree=2|min degree=2|isolated nodes=0|inter-world links=0|clustering=1.000000"
[ "$(bins "$tmp/triangles")" = "2-3 6" ] || fail "two triangles: degree table $(bins "$tmp/triangles")"
grep -q '(3 x 2 triangles / 6 connected triples)' "$tmp/triangles" || fail "two triangles: triangle count"
"$rux" 3 3 1 --stats >"$tmp/isolated" 2>/dev/null
expect_figures "$tmp/isolated" "nodes=3|links=0|worlds=3|mean degree=0.000|max degree=0|min degree=0|isolated nodes=3|inter-world links=0|clustering=0.000000"
[ "$(bins "$tmp/isolated")" = "0 3" ] || fail "isolated nodes: degree table $(bins "$tmp/isolated")"

# Recount from the links and the worlds of the GraphML output.
recount() {
  awk -v n="$1" '
    FNR == NR { if (match($0, /<node id="[0-9]+"><data key="world">[0-9]+</)) {
                  split(substr($0, RSTART, RLENGTH), f, "\""); w = $0
                  sub(/.*key="world">/, "", w); sub(/<.*/, "", w); world[f[2]] = w; seen[w] = 1 }
                next }
    /^#/ { next }
    { links++; d[$1]++; d[$2]++; if (world[$1] != world[$2]) inter++ }
    END {
      for (w in seen) worlds++
      min = -1
      for (i = 0; i < n; i++) {
        k = d[i] + 0; sum += k
        if (k > max) max = k
        if (min < 0 || k < min) min = k
        if (k == 0) { isolated++; continue }
        for (b = 0; 2 ^ (b + 1) <= k; b++) ;
        count[b]++; if (low == "" || b < low) low = b; if (b > high) high = b
      }
      printf "nodes=%d|links=%d|worlds=%d|mean degree=%.3f|max degree=%d|min degree=%d|isolated nodes=%d|inter-world links=%d\n",
             n, links, worlds, sum / n, max, min, isolated, inter
      if (isolated) print "0", isolated
      for (b = low; low != "" && b <= high; b++) print (b ? (2 ^ b) "-" (2 ^ (b + 1) - 1) : 1), count[b] + 0
    }' "$2" "$3"
}

while read -r args; do
  read -r -a argv <<<"$args"
  name=${args// /_}
  "$rux" "${argv[@]}" >"$tmp/$name.edges" 2>"$tmp/$name.state"
  "$rux" "${argv[@]}" --format graphml >"$tmp/$name.graphml" 2>/dev/null
  "$rux" "${argv[@]}" --stats >"$tmp/$name.stats" 2>"$tmp/$name.stats.state"
  recount "${argv[0]}" "$tmp/$name.graphml" "$tmp/$name.edges" >"$tmp/$name.recount"
  expect_figures "$tmp/$name.stats" "$(head -n 1 "$tmp/$name.recount")"
  diff -q <(bins "$tmp/$name.stats") <(tail -n +2 "$tmp/$name.recount") >/dev/null ||
    fail "$args: degree table $(bins "$tmp/$name.stats" | tr '\n' ';') recounted as $(tail -n +2 "$tmp/$name.recount" | tr '\n' ';')"
  grep -q '^[0-9]' "$tmp/$name.stats" && fail "$args: --stats alone printed link lines"
  cmp -s "$tmp/$name.state" "$tmp/$name.stats.state" || fail "$args: --stats changed the state line"
done <<'NETWORKS'
500 5 4
300 1 3
12 2 3 --seed 0 --rand-state 20057
11 1 4 --seed 694807306 --rand-state 3293625755
2000 40 2
NETWORKS

# Beside the network: --output takes the network, stdout the summaries, one
# per network in order.
"$rux" 40 4 3 --count 2 >"$tmp/plain" 2>/dev/null
"$rux" 40 4 3 --count 2 --stats --output "$tmp/both.edges" >"$tmp/both.stats" 2>/dev/null || fail "--stats --output: exit status $?"
cmp -s "$tmp/plain" "$tmp/both.edges" || fail "--stats --output: the file is not the network"
[ "$(grep '^#' "$tmp/both.stats")" = "$(printf '# network 1 of 2: statistics\n# network 2 of 2: statistics')" ] ||
  fail "--stats --count 2: headers $(grep '^#' "$tmp/both.stats" | tr '\n' ';')"
second_links=$(awk '/^#/ { n++; next } n == 2' "$tmp/plain" | wc -l)
[ "$(awk -F': +' '$1 == "links" { v = $2 } END { print v }' "$tmp/both.stats")" = "$second_links" ] ||
  fail "--stats --count 2: the second summary is not of the second network"

finish
