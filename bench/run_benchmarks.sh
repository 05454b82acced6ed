#!/usr/bin/env bash
# Builds the benchmark and prints its table: per shape the draws, the bare
# stream's seconds for those draws, the generator's seconds and their
# multiple, links/s, peak memory (and per link) and igraph's Barabasi-Albert
# links/s at the same size: the C library's (libigraph-dev) and its Python
# binding's (python3-igraph, /usr/bin/python3 or RUX_BENCH_PYTHON).
#   bench/run_benchmarks.sh [REPS] [NetSize,NLWs,NpLW ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target rux_benchmark >/dev/null
build/bench/rux_benchmark "$@"
