#!/usr/bin/env bash
# Checks the command-line tool from outside: the golden networks, the output
# contract, argument errors and their exit status.
set -u
export LC_ALL=C  # output is parsed and sorted
rux=$1
golden=$2
version_file=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Golden networks: link lines and the final state line must match exactly.
for cmd in "$golden"/*.cmd; do
  name=$(basename "$cmd" .cmd)
  read -r -a args < <(head -n 1 "$cmd" | sed 's/^rux //')
  if ! "$rux" "${args[@]}" >"$tmp/out" 2>"$tmp/err"; then fail "$name: exit status $?"; continue; fi
  diff -q <(grep -v '^#' "$tmp/out") <(grep -v '^#' "$golden/$name.edges") >/dev/null ||
    fail "$name: links differ from the golden network"
  diff -q "$tmp/err" "$golden/$name.state" >/dev/null || fail "$name: state line $(cat "$tmp/err")"
  [ "$(grep -c '^#' "$tmp/out")" = "$(grep -c '^#' "$golden/$name.edges")" ] || fail "$name: header count"
done

# Output contract: i < j, sorted, no duplicates; state line on stderr only.
"$rux" 2000 5 4 --count 2 >"$tmp/big" 2>"$tmp/state" || fail "2000 5 4 --count 2 failed"
awk '!/^#/ { if ($1 >= $2) bad = 1 } END { exit bad }' "$tmp/big" || fail "a link line with i >= j"
awk '/^#/ { n++; next } { print n, $1, $2 }' "$tmp/big" >"$tmp/keyed"
sort -k1,1n -k2,2n -k3,3n -c "$tmp/keyed" 2>/dev/null || fail "links not sorted by i, then j"
[ -z "$(uniq -d "$tmp/keyed")" ] || fail "a link printed twice"
grep -qE '^state [0-9]+ [0-9]+$' "$tmp/state" || fail "state line: $(cat "$tmp/state")"

# A chain of runs carried on with --seed/--rand-state equals one --count run.
"$rux" 30 3 4 --count 2 >"$tmp/two" 2>"$tmp/two.state"
"$rux" 30 3 4 >"$tmp/first" 2>"$tmp/first.state"
read -r _ seed rand <"$tmp/first.state"
"$rux" 30 3 4 --seed "$seed" --rand-state "$rand" >"$tmp/second" 2>"$tmp/second.state"
diff -q <(grep -v '^#' "$tmp/two") <(cat "$tmp/first" "$tmp/second" | grep -v '^#') >/dev/null ||
  fail "--count 2 differs from two chained runs"
diff -q "$tmp/two.state" "$tmp/second.state" >/dev/null || fail "chained state differs"

# Bad arguments: a message naming the argument, nothing on stdout, status 2.
while IFS='|' read -r expect args; do
  read -r -a argv <<<"$args"
  "$rux" "${argv[@]}" >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" = 2 ] || fail "'$args': exit status $status, expected 2"
  [ -s "$tmp/out" ] && fail "'$args': printed on stdout"
  grep -q -- "$expect" "$tmp/err" || fail "'$args': message '$(head -c 200 "$tmp/err")' lacks '$expect'"
done <<'CASES'
NLWs must be at least 1|10 0 3
NpLW must be at least 1|10 2 0
NLWs\*NpLW must not exceed NetSize|5 2 3
NLWs\*NpLW must not exceed NetSize|2147483647 2147483647 2147483647
NpLW must be at least 2|10 2 1
NetSize|ten 2 3
NetSize|10.5 2 3
NetSize|3000000000 2 3
--seed|10 2 3 --seed 2147483647
--seed|10 2 3 --seed -1
--rand-state|10 2 3 --rand-state 4294967296
--count|10 2 3 --count 0
--bogus|10 2 3 --bogus
NpLW|10 2
CASES

[ "$("$rux" --version 2>&1)" = "rux $(cat "$version_file")" ] || fail "--version says '$("$rux" --version 2>&1)'"
"$rux" --help >"$tmp/out" 2>&1 || fail "--help exit status"
grep -q -- '--count' "$tmp/out" || fail "--help does not show the options"

# Without growth: NetSize = NLWs*NpLW makes no draw.
"$rux" 6 2 3 --seed 5 --rand-state 7 >/dev/null 2>"$tmp/err"
[ "$(cat "$tmp/err")" = "state 5 7" ] || fail "a call without growth moved the stream"

# Single-member worlds stay isolated and cost no draw.
"$rux" 3 3 1 >"$tmp/out" 2>"$tmp/err"
[ "$(grep -vc '^#' "$tmp/out")" = 0 ] || fail "3 3 1 has links"
[ "$(cat "$tmp/err")" = "state 10000000 1" ] || fail "3 3 1 moved the stream"

if [ "$failures" -gt 0 ]; then echo "$failures CLI check(s) failed"; exit 1; fi
echo "all CLI checks passed"
