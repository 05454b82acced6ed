#!/usr/bin/env bash
# Builds the benchmark and prints its table, then the yardstick: igraph's
# Barabasi-Albert generator (python3-igraph) on the same sizes.
#   bench/run_benchmarks.sh [MAX_NETSIZE] [REFERENCE_TIMEOUT_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
max=${1:-10000000}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target rux_benchmark >/dev/null
echo "rux (one core; fresh stream per row):"
build/bench/rux_benchmark "$max" "${2:-600}"
echo
if /usr/bin/python3 -c 'import igraph' 2>/dev/null; then
  echo "igraph Barabasi(n, m=2), default psumtree method:"
  /usr/bin/python3 - "$max" <<'PY'
import resource, sys, time
import igraph
n = 10000
print("%-10s %10s %12s %14s" % ("n", "links", "seconds", "links/s"))
while n <= int(sys.argv[1]):
    start = time.perf_counter()
    g = igraph.Graph.Barabasi(n, m=2)
    seconds = time.perf_counter() - start
    print("%-10d %10d %12.3f %14.0f" % (n, g.ecount(), seconds, g.ecount() / seconds))
    n *= 10
PY
else
  echo "igraph row skipped: python3-igraph is not installed (apt-get install python3-igraph)"
fi
