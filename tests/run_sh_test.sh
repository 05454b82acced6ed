#!/usr/bin/env bash
# ./run.sh 10 2 3 as a new user runs it: in a fresh copy of the sources with no
# build folder and an empty HOME. With Octave and its development files it must
# build the modules and make the network in Octave, the same network as the
# command-line tool's; when the modules cannot be built it must say why and use
# the tool. Skipped (status 77) without octave-cli.
# Usage: run_sh_test.sh SOURCE_DIR RUX
set -u
source=$1 rux=$2
. "$source/tests/cli/lib.sh"
if ! command -v octave-cli >/dev/null; then
  echo "skipped: octave-cli is not installed"
  exit 77
fi

# The sources as a clone has them: the tracked files (and new ones not yet
# committed), no build folders.
copy=$tmp/rux
mkdir "$copy" "$tmp/home"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
     tar --null -T - -cf -) | (cd "$copy" && tar -xf -)
else
  (cd "$source" && tar --exclude='./build*' -cf - .) | (cd "$copy" && tar -xf -)
fi
[ -x "$copy/run.sh" ] && [ ! -e "$copy/build" ] || fail "the copy is not a fresh checkout"

# run_sh: ./run.sh 10 2 3 in the copy, with an empty HOME and nothing of the
# caller's build environment.
run_sh() {
  [ $# -gt 0 ] || set -- 10 2 3
  (cd "$copy" && env -u CMAKE_GENERATOR -u CMAKE_BUILD_PARALLEL_LEVEL HOME="$tmp/home" ./run.sh "$@") \
    >"$tmp/out" 2>"$tmp/err"
}
"$rux" 10 2 3 >"$tmp/cli" 2>/dev/null
links=$(grep -vc '^#' "$tmp/cli")

if ! run_sh; then
  fail "./run.sh 10 2 3 failed: $(cat "$tmp/err")"
elif ! head -n 1 "$tmp/out" | grep -qx 'A = rux(10, 2, 3) in GNU Octave: 10 x 10 full double matrix, made in .* s'; then
  fail "./run.sh 10 2 3 did not make the network in Octave:
$(cat "$tmp/out" "$tmp/err")"
else
  [ -f "$copy/build/rux.mex" ] || fail "no build/rux.mex after ./run.sh"
  [ "$(awk '$1 == "links" { print $2 }' "$tmp/out")" = "$links" ] ||
    fail "Octave's network has $(awk '$1 == "links" { print $2 }' "$tmp/out") links, the tool's $links"
fi
[ -z "$(ls -A "$tmp/home")" ] || fail "./run.sh wrote into HOME: $(ls -A "$tmp/home")"

# Without Octave's mex.h the modules are skipped: run.sh says what is missing
# and uses the command-line tool.
cmake -S "$copy" -B "$copy/build" -DRUX_OCTAVE_INCLUDE_DIR="$tmp/no-octave-headers" >/dev/null 2>&1 ||
  fail "reconfiguring the copy failed"
rm -f "$copy/build/rux.mex" "$copy/build/ruxsparse.mex"
if ! run_sh; then
  fail "./run.sh 10 2 3 without mex.h failed: $(cat "$tmp/err")"
else
  grep -qxF "rux.mex and ruxsparse.mex were not built: Octave's mex.h was not found (install them with: sudo apt-get install -y octave-dev)" "$tmp/out" ||
    fail "./run.sh does not say what is missing:
$(cat "$tmp/out")"
  grep -qxF "build/rux 10 2 3 (command-line tool)" "$tmp/out" || fail "./run.sh did not fall back to the tool"
  [ "$(awk '$1 == "links" { print $2 }' "$tmp/out")" = "$links" ] || fail "the fallback's network differs from the tool's"
fi
# The fallback takes every number the check lets through for Octave, and
# truncates it toward zero as the MEX modules do.
if ! run_sh 1e1 +2 3.7; then
  fail "./run.sh 1e1 +2 3.7 without mex.h failed: $(cat "$tmp/err")"
else
  grep -qxF "build/rux 10 2 3 (command-line tool)" "$tmp/out" || fail "./run.sh 1e1 +2 3.7 did not reach the tool as 10 2 3"
  [ "$(awk '$1 == "links" { print $2 }' "$tmp/out")" = "$links" ] || fail "./run.sh 1e1 +2 3.7 made another network"
fi
finish
