#!/usr/bin/env bash
# The installed C++ library from outside: cmake --install into a scratch
# prefix, then tests/consumer/ is configured with find_package(rux), built and
# run, and its networks are compared with the command-line tool's.
# Usage: consumer_test.sh BUILD_DIR SOURCE_DIR CXX RUX_CLI [CXX_FLAGS]
set -u
build=$1 source=$2 cxx=$3 cli=$4 flags=${5:-}
. "$source/tests/cli/lib.sh"
prefix=$tmp/prefix
version=$(cat "$source/VERSION")

env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { fail "cmake --install: $(cat "$tmp/install.log")"; finish; }

# Only the public headers are installed, the generator's own stay private.
expected=$( (cd "$source/generator/include/rux" && ls -- *.h; cd "$source/statistics/include/rux" && ls -- *.h
            echo version.h) | sort)
[ "$(ls "$prefix/include/rux" | sort)" = "$expected" ] || fail "include/rux holds: $(ls "$prefix/include/rux" | tr '\n' ' ')"
[ -f "$prefix/lib/librux.a" ] || fail "no lib/librux.a"
[ -f "$prefix/lib/librux_statistics.a" ] || fail "no lib/librux_statistics.a"
for file in ruxConfig.cmake ruxConfigVersion.cmake ruxTargets.cmake; do
  [ -f "$prefix/lib/cmake/rux/$file" ] || fail "no lib/cmake/rux/$file"
done
# The library's exactness options are its own business.
if grep -nE 'fp-contract|fast-math' "$prefix"/lib/cmake/rux/*.cmake; then fail "the package hands floating-point options to its users"; fi

configure() {
  cmake -S "$source/tests/consumer" -B "$1" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DRUX_EXPECTED_VERSION="$2" >"$1.log" 2>&1
}
configure "$tmp/wrong" 99.0 && fail "find_package(rux 99.0 EXACT) accepted version $version"
configure "$tmp/consumer" "$version" || { fail "configure: $(tail -n 20 "$tmp/consumer.log")"; finish; }
grep -qx "rux_DIR:PATH=$prefix/lib/cmake/rux" "$tmp/consumer/CMakeCache.txt" ||
  fail "found another rux: $(grep '^rux_DIR' "$tmp/consumer/CMakeCache.txt")"
cmake --build "$tmp/consumer" >"$tmp/build.log" 2>&1 || { fail "build: $(tail -n 20 "$tmp/build.log")"; finish; }
grep -E 'fp-contract|fast-math' "$tmp/consumer/compile_commands.json" && fail "the consumer is compiled with the library's options"

# Links and final state, against the tool, for a few shapes and stream states.
while read -r size worlds members seed rand; do
  case="$size $worlds $members --seed $seed --rand-state $rand"
  "$tmp/consumer/rux_consumer" "$size" "$worlds" "$members" "$seed" "$rand" >"$tmp/out" 2>"$tmp/state" ||
    { fail "$case: the consumer failed: $(cat "$tmp/state")"; continue; }
  "$cli" "$size" "$worlds" "$members" --seed "$seed" --rand-state "$rand" >"$tmp/cli" 2>"$tmp/cli.state"
  [ "$(head -n 1 "$tmp/out")" = "version $version" ] || fail "$case: the consumer says '$(head -n 1 "$tmp/out")'"
  cmp -s <(tail -n +2 "$tmp/out") <(grep -v '^#' "$tmp/cli") || fail "$case: other links than the tool's"
  cmp -s "$tmp/state" "$tmp/cli.state" || fail "$case: state '$(cat "$tmp/state")', the tool's '$(cat "$tmp/cli.state")'"
done <<'CASES'
300 4 5 10000000 1
800 20 3 123456789 42
60 1 4 0 4294967295
CASES
finish
