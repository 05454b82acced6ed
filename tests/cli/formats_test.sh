#!/usr/bin/env bash
# The output formats: edges exactly as before, Matrix Market and GraphML
# carrying the same links, one file per network with --count and %d, and the
# argument rules of --format and --output.
set -u
rux=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

# check_mtx MTX EDGES NETSIZE: MTX holds the links of the one network in EDGES.
check_mtx() {
  local mtx=$1 edges=$2 n=$3 links
  links=$(grep -vc '^#' "$edges")
  [ "$(head -n 1 "$mtx")" = "%%MatrixMarket matrix coordinate pattern symmetric" ] || fail "$mtx: first line"
  [ "$(grep -v '^%' "$mtx" | head -n 1)" = "$n $n $links" ] || fail "$mtx: size line"
  grep -v '^%' "$mtx" | tail -n +2 | awk -v n="$n" '$1 <= $2 || $2 < 1 || $1 > n || NF != 2 { bad = 1 } END { exit bad }' ||
    fail "$mtx: an entry off the 1-based lower triangle"
  diff -q <(grep -v '^%' "$mtx" | tail -n +2 | awk '{ print $2 - 1, $1 - 1 }') <(grep -v '^#' "$edges") >/dev/null ||
    fail "$mtx: not the links of $edges"
}

# check_graphml GRAPHML EDGES NETSIZE NLWS NPLW: nodes 0..N-1 with their
# worlds (the seeded ones where the seeding put them), the links of EDGES.
check_graphml() {
  local g=$1 edges=$2 n=$3 nlws=$4 nplw=$5
  grep -q '<graph id="[^"]*" edgedefault="undirected">' "$g" || fail "$g: not an undirected graph"
  grep -q '<key id="world" for="node" attr.name="world" attr.type="int"/>' "$g" || fail "$g: no world key"
  sed -n 's|^ *<node id="\([0-9]*\)"><data key="world">\([0-9]*\)</data></node>$|\1 \2|p' "$g" >"$tmp/nodes"
  [ "$(wc -l <"$tmp/nodes")" = "$n" ] || fail "$g: $(wc -l <"$tmp/nodes") nodes with a world, expected $n"
  awk -v seeded=$((nlws * nplw)) -v p="$nplw" '$1 != NR - 1 || ($1 < seeded && $2 != int($1 / p)) { bad = 1 } END { exit bad }' \
    "$tmp/nodes" || fail "$g: node ids or seeded worlds wrong"
  diff -q <(sed -n 's|^ *<edge source="\([0-9]*\)" target="\([0-9]*\)"/>$|\1 \2|p' "$g") <(grep -v '^#' "$edges") >/dev/null ||
    fail "$g: not the links of $edges"
  [ "$(tail -n 1 "$g")" = "</graphml>" ] || fail "$g: does not end with </graphml>"
}

# edges: --format edges and --output FILE give the default output byte for byte.
"$rux" 30 3 4 --count 2 >"$tmp/default" 2>"$tmp/default.state"
"$rux" 30 3 4 --count 2 --format edges >"$tmp/explicit" 2>/dev/null
"$rux" 30 3 4 --count 2 --output "$tmp/file.edges" >"$tmp/stdout" 2>"$tmp/file.state"
cmp -s "$tmp/default" "$tmp/explicit" || fail "--format edges differs from the default output"
cmp -s "$tmp/default" "$tmp/file.edges" || fail "--output FILE differs from the default output"
[ -s "$tmp/stdout" ] && fail "--output FILE also printed on stdout"
cmp -s "$tmp/default.state" "$tmp/file.state" || fail "--output changed the state line"
links=$(awk '/^#/ { n++; next } n == 1' "$tmp/default" | wc -l)
[ "$(head -n 1 "$tmp/default")" = "# network 1 of 2: 30 nodes, $links links" ] ||
  fail "edges header: $(head -n 1 "$tmp/default")"

# One network in each format: seeded only, single-member worlds, a new world
# added during growth (world 2 appears), one world, several worlds.
while read -r n nlws nplw extra; do
  name="$n-$nlws-$nplw"
  "$rux" "$n" "$nlws" "$nplw" $extra >"$tmp/$name.edges" 2>"$tmp/$name.state"
  for format in mtx graphml; do
    "$rux" "$n" "$nlws" "$nplw" $extra --format $format >"$tmp/$name.$format" 2>"$tmp/$name.$format.state" ||
      fail "$name --format $format: exit status $?"
    cmp -s "$tmp/$name.state" "$tmp/$name.$format.state" || fail "$name --format $format: another state line"
  done
  check_mtx "$tmp/$name.mtx" "$tmp/$name.edges" "$n"
  check_graphml "$tmp/$name.graphml" "$tmp/$name.edges" "$n" "$nlws" "$nplw"
done <<'NETWORKS'
6 2 3
3 3 1
12 2 3 --seed 0 --rand-state 20057
300 1 3
400 8 3
NETWORKS
grep -q '<data key="world">2</data>' "$tmp/12-2-3.graphml" || fail "the added world is missing from the GraphML"

# --count with %d: one file per network, numbered 1..K, the same networks as
# one edges run, and the same final state.
"$rux" 30 3 4 --count 3 >"$tmp/three" 2>"$tmp/three.state"
awk -v dir="$tmp" '/^#/ { k++ } { print > (dir "/three-" k ".edges") }' "$tmp/three"
for format in mtx graphml edges; do
  "$rux" 30 3 4 --count 3 --format $format --output "$tmp/net-%d.$format" 2>"$tmp/net.state" >"$tmp/stdout" ||
    fail "--count 3 --format $format --output: exit status $?"
  cmp -s "$tmp/three.state" "$tmp/net.state" || fail "--count 3 --format $format: another state line"
  [ -s "$tmp/stdout" ] && fail "--count 3 --format $format --output: printed on stdout"
  [ -e "$tmp/net-0.$format" ] || [ -e "$tmp/net-4.$format" ] && fail "--count 3 --format $format: a file numbered outside 1..3"
  for k in 1 2 3; do
    case $format in
      mtx) check_mtx "$tmp/net-$k.mtx" "$tmp/three-$k.edges" 30
           grep -q "^% .*network $k of 3" "$tmp/net-$k.mtx" || fail "net-$k.mtx: its comment lacks 'network $k of 3'" ;;
      graphml) check_graphml "$tmp/net-$k.graphml" "$tmp/three-$k.edges" 30 3 4 ;;
      edges) cmp -s "$tmp/net-$k.edges" "$tmp/three-$k.edges" || fail "net-$k.edges differs from network $k of the run" ;;
    esac
  done
done

# Argument rules: status 2, a message naming the problem, nothing on stdout,
# no file made.
mkdir "$tmp/args"
while IFS='|' read -r expect args; do
  read -r -a argv <<<"$args"
  (cd "$tmp/args" && "$rux" "${argv[@]}" >../out 2>../err)
  status=$?
  [ "$status" = 2 ] || fail "'$args': exit status $status, expected 2"
  [ -s "$tmp/out" ] && fail "'$args': printed on stdout"
  grep -q -- "$expect" "$tmp/err" || fail "'$args': message '$(head -c 300 "$tmp/err")' lacks '$expect'"
  [ -z "$(ls -A "$tmp/args")" ] || fail "'$args': left $(ls -A "$tmp/args")"
done <<'CASES'
--output PATTERN|30 3 4 --count 2 --format mtx
--output PATTERN|30 3 4 --count 2 --format graphml --output net.graphml
%d more than once|30 3 4 --count 2 --output net-%d-%d.mtx --format mtx
'%s' is not allowed|30 3 4 --output net%s.edges
'%' is not allowed|30 3 4 --output 50%
'%5' is not allowed|30 3 4 --count 2 --format mtx --output net-%5d.mtx
--format|30 3 4 --format csv
--output|30 3 4 --output
NLWs must be at least 1|30 0 4 --format mtx --output net.mtx
CASES

# A literal % and a pattern with %d for a single network.
(cd "$tmp/args" && "$rux" 10 2 3 --format mtx --output '100%%-%d.mtx' 2>/dev/null) || fail "'100%%-%d.mtx': exit status $?"
[ -f "$tmp/args/100%-1.mtx" ] || fail "'100%%-%d.mtx' did not make 100%-1.mtx: $(ls -A "$tmp/args")"

finish
