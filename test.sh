#!/usr/bin/env bash
# Installs what the tests need (as root), then builds and tests in four passes:
#   1. Release in build/: every test (ctest), the Python module's and the
#      Octave tests included, and the build switches' library-only build;
#   2. the Windows MEX files under Wine (tests/windows/run.sh; skipped with one
#      line when the cross compilers or Wine are missing);
#   3. ThreadSanitizer in build-tsan/: the threaded tests;
#   4. AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/: every test
#      that the sanitized build can run.
set -euo pipefail
cd "$(dirname "$0")"

core_packages=(cmake make g++ libgtest-dev libcli11-dev)
# Hosts and tools that some tests need; without them those tests are skipped.
extra_packages=(octave octave-dev g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64
                binutils-mingw-w64-i686 wine wine64 wine32:i386 python3-networkx python3-scipy
                python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest python3-setuptools
                python3-pip python3-wheel parallel python3-igraph python3-matplotlib python3-mypy)

is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing_from() { local p; for p in "$@"; do is_installed "$p" || echo "$p"; done; }

mapfile -t missing_core < <(missing_from "${core_packages[@]}")
mapfile -t missing_extra < <(missing_from "${extra_packages[@]}")
missing=("${missing_core[@]}" "${missing_extra[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then dpkg --add-architecture i386; fi
    apt-get update -q -o DPkg::Lock::Timeout=600
    apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
  elif [ ${#missing_core[@]} -gt 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  else
    echo "Optional packages missing (their tests are skipped): ${missing_extra[*]}"
    echo "  install with: sudo apt-get install -y --no-install-recommends ${missing_extra[*]}"
  fi
fi

# Builds and tests keep no state in the caller's HOME and depend on none: they
# run with a HOME, XDG folders and TMPDIR of their own, empty at the start and
# removed at the end, in the C locale, and Python writes no byte-code caches.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rux-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM HUP
mkdir "$scratch/home" "$scratch/tmp"
export HOME=$scratch/home TMPDIR=$scratch/tmp
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state \
       XDG_CACHE_HOME=$HOME/.cache
export LC_ALL=C PYTHONDONTWRITEBYTECODE=1

# RUX_TEST_JOBS caps the build and test jobs on a shared machine.
jobs=${RUX_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ -x tests/windows/run.sh ]; then
  echo "== Windows builds (rux.mexw64, rux.mexw32) under Wine"
  tests/windows/run.sh
fi

echo "== ThreadSanitizer build and the threaded tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUX_SANITIZE_THREAD=ON
cmake --build build-tsan -j "$jobs" --target rux_tests rux_differential_tests
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(Threads|TeamSearch|WorkerTeam|ThreadCount|ModuleStream)[.]'

# Last, so that the output ends with the test runner's summary.
echo "== Sanitizer build (address, undefined) and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUX_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

