#!/usr/bin/env bash
# Builds the thread benchmark and prints its table: per shape and thread count
# the generator's seconds as a multiple of the bare sequential stream for the
# same draws, each thread count checked for the same network and state.
#   bench/run_thread_benchmarks.sh [NetSize,NLWs,NpLW ...]   (default 300000,10,5 1000000,10,5)
#   bench/run_thread_benchmarks.sh --break-even              the team search's thresholds
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target rux_thread_benchmark >/dev/null
build/bench/rux_thread_benchmark "$@"
