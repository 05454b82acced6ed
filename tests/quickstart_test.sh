#!/usr/bin/env bash
# The README's Octave and C++ quick starts: the README shows the example files
# as they are, and each prints what the command-line tool says of the same
# network. The Octave part is skipped (with a line) when the MEX modules were
# not built.
# Usage: quickstart_test.sh SOURCE_DIR RUX CPP_QUICKSTART MEX_DIR
set -u
source=$1 rux=$2 cpp=$3 mexdir=$4
. "$source/tests/cli/lib.sh"
readme=$source/README.md

# quoted FILE LANGUAGE: FILE appears in the README as a fenced block; the C++
# block may leave out the file's leading comment.
quoted() {
  python3 - "$readme" "$1" "$2" <<'PY'
import sys
readme, path, language = sys.argv[1:]
body = open(path).read()
if language == "cpp":
    body = "".join(line for line in body.splitlines(True) if not line.startswith("// ") or "#include" in line)
    body = body.lstrip("\n")
sys.exit(0 if "```%s\n%s```" % (language, body) in open(readme).read() else 1)
PY
}
quoted "$source/examples/cpp/quickstart.cpp" cpp || fail "the README does not show examples/cpp/quickstart.cpp as it is"
quoted "$source/examples/octave/quickstart.m" matlab || fail "the README does not show examples/octave/quickstart.m as it is"

# stats NETSIZE NLWS NPLW [OPTIONS]: the tool's report, its state line last.
stats() { "$rux" "$@" --stats 2>&1; }

stats 10000 10 5 --seed 12345 --rand-state 1 >"$tmp/cpp.stats"
expected="10000 nodes, $(field links "$tmp/cpp.stats") links, $(field worlds "$tmp/cpp.stats") worlds, max degree $(field "max degree" "$tmp/cpp.stats")
the stream continues at Seed $(tail -n 1 "$tmp/cpp.stats" | cut -d' ' -f2), RandState $(tail -n 1 "$tmp/cpp.stats" | cut -d' ' -f3)"
[ "$("$cpp")" = "$expected" ] || fail "the C++ quick start printed '$("$cpp")', expected '$expected'"

if [ -f "$mexdir/rux.mex" ] && [ -f "$mexdir/ruxsparse.mex" ] && command -v octave-cli >/dev/null; then
  mkdir "$tmp/checkout" && ln -s "$mexdir" "$tmp/checkout/build"
  (cd "$tmp/checkout" && octave-cli --norc --no-history --quiet "$source/examples/octave/quickstart.m") \
    >"$tmp/octave.out" 2>"$tmp/octave.err" || fail "the Octave quick start failed: $(cat "$tmp/octave.err")"
  stats 1000 5 4 >"$tmp/dense.stats"
  stats 100000 1000 5 >"$tmp/sparse.stats"
  "$rux" 10000 10 5 --seed 2024 --rand-state 77 >/dev/null 2>"$tmp/state"
  expected="$(field links "$tmp/dense.stats") links, max degree $(field "max degree" "$tmp/dense.stats")
100000 nodes, $(field links "$tmp/sparse.stats") links
stream state after it: [$(cut -d' ' -f2-3 "$tmp/state")]"
  [ "$(cat "$tmp/octave.out")" = "$expected" ] || fail "the Octave quick start printed:
$(cat "$tmp/octave.out")
expected:
$expected"
else
  echo "Octave part skipped: no octave-cli or no MEX modules in $mexdir"
fi
finish
