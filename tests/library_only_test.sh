#!/usr/bin/env bash
# The build switches: a library-only configuration builds and installs the
# library without CLI11 or GoogleTest (both made unfindable here); AUTO skips
# the tool when CLI11 is missing and says so; ON makes that an error.
# Usage: library_only_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

# Library only: every front end off.
if cmake -S "$source" -B "$scratch/lib" -DCMAKE_BUILD_TYPE=Release "${hidden[@]}" -DRUX_BUILD_TESTS=OFF \
     -DRUX_BUILD_BENCH=OFF -DRUX_BUILD_CLI=OFF -DRUX_BUILD_PYTHON=OFF -DRUX_BUILD_MEX=OFF >"$scratch/lib.log" 2>&1; then
  cmake --build "$scratch/lib" -j 4 >>"$scratch/lib.log" 2>&1 || fail "the library-only build failed (see $scratch/lib.log)"
  cmake --install "$scratch/lib" --prefix "$scratch/prefix" >>"$scratch/lib.log" 2>&1 || fail "its install failed"
  [ -n "$(find "$scratch/prefix" -name librux.a)" ] || fail "no librux.a installed"
  [ -n "$(find "$scratch/prefix" -name rux.h)" ] || fail "no rux/rux.h installed"
  [ -e "$scratch/prefix/bin/rux" ] && fail "the tool was installed with RUX_BUILD_CLI=OFF"
  find "$scratch/lib" -name '*.mex' -o -name 'rux*.so' | grep -q . && fail "a front end was built with its switch OFF"
  grep -q 'command-line tool: skipped, RUX_BUILD_CLI is OFF' "$scratch/lib.log" || fail "configure did not say the tool is off"
else
  fail "the library-only configuration failed without CLI11 and GoogleTest: $(grep -m1 -A2 'Error' "$scratch/lib.log")"
fi

# AUTO without CLI11: configure goes on and says why the tool is missing.
if cmake -S "$source" -B "$scratch/auto" "${hidden[@]}" -DRUX_BUILD_TESTS=OFF -DRUX_BUILD_BENCH=OFF \
     -DRUX_BUILD_PYTHON=OFF -DRUX_BUILD_MEX=OFF >"$scratch/auto.log" 2>&1; then
  grep -q 'command-line tool: skipped, CLI11 was not found' "$scratch/auto.log" || fail "AUTO did not say why the tool is missing"
else
  fail "RUX_BUILD_CLI=AUTO failed to configure without CLI11"
fi

# ON without CLI11, or tests without the tool: configure stops with a reason.
cmake -S "$source" -B "$scratch/on" "${hidden[@]}" -DRUX_BUILD_TESTS=OFF -DRUX_BUILD_CLI=ON >"$scratch/on.log" 2>&1 &&
  fail "RUX_BUILD_CLI=ON configured without CLI11"
grep -q 'RUX_BUILD_CLI is ON' "$scratch/on.log" || fail "RUX_BUILD_CLI=ON without CLI11 gave no reason"
cmake -S "$source" -B "$scratch/tests" "${hidden[@]}" -DRUX_BUILD_TESTS=ON >"$scratch/tests.log" 2>&1 &&
  fail "the tests configured without the tool"
cmake -S "$source" -B "$scratch/bad" -DRUX_BUILD_PYTHON=maybe >"$scratch/bad.log" 2>&1 && fail "RUX_BUILD_PYTHON=maybe was taken"

[ "$failures" -eq 0 ] && rm -rf "$scratch"
exit $((failures > 0))
