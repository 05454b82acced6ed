#!/usr/bin/env bash
# Builds if needed, then generates one network: ./run.sh [NETSIZE NLWS NPLW]
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -eq 0 ]; then set -- 10 2 3; fi
if [ ! -x build/rux ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi
exec build/rux "$@"
