#!/usr/bin/env bash
# Runs the README's shell and Python examples (examples/ holds them as the
# README shows them) with rux on PATH and checks what they print and write.
# Usage: readme_examples_test.sh shell|python RUX
set -u
part=$1
rux=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
export PATH="$tmp/bin:$PATH"
mkdir "$tmp/bin" "$tmp/work"
ln -s "$rux" "$tmp/bin/rux"
cd "$tmp/work" || exit 1

"$rux" 2000 20 4 --stats >"$tmp/stats" 2>/dev/null
sh "$here/examples/shell_example.sh" >"$tmp/shell.out" 2>"$tmp/shell.err" || fail "the shell example failed: $(cat "$tmp/shell.err")"

if [ "$part" = shell ]; then
  head -n "$(wc -l <"$tmp/stats")" "$tmp/shell.out" | cmp -s - "$tmp/stats" || fail "the example's --stats output differs"
  [ "$(tail -n 1 "$tmp/shell.out")" = "max degree $(field "max degree" "$tmp/stats")" ] ||
    fail "awk says '$(tail -n 1 "$tmp/shell.out")', --stats says max degree $(field "max degree" "$tmp/stats")"
  [ "$(ls)" = "$(printf 'net.graphml\nnet.mtx\nrun-1.mtx\nrun-2.mtx\nrun-3.mtx')" ] || fail "the example made: $(ls | tr '\n' ' ')"
  [ "$(grep -c '^state ' "$tmp/shell.err")" = 5 ] || fail "expected five state lines on stderr"
else
  python=/usr/bin/python3
  # Debian's packages only: no PYTHON* variables, no user site folder, no caches.
  if ! [ -x "$python" ] || ! "$python" -E -s -c 'import networkx, scipy' 2>/dev/null; then
    echo "skipped: $python with networkx and scipy is missing (sudo apt-get install python3-networkx python3-scipy)"
    exit 77
  fi
  "$python" -B -E -s "$here/examples/python_example.py" >"$tmp/python.out" 2>&1 || fail "the Python example failed: $(cat "$tmp/python.out")"
  links=$(field links "$tmp/stats")
  expected="2000 nodes, $links links, clustering $("$python" -E -s -c "print(round($(field clustering "$tmp/stats"), 6))")
node 0 is in world 0
(2000, 2000) $links links"
  [ "$(cat "$tmp/python.out")" = "$expected" ] || fail "the Python example printed:
$(cat "$tmp/python.out")
expected:
$expected"
fi
finish
