#!/usr/bin/env bash
# Generates JOBS networks as independent jobs, at most one per core at a time:
# job i (0-based) writes OUTDIR/net-i.mtx from its own stream state,
#   --seed ((i + 1) * 1327217885 mod 2147483647) --rand-state 1,
# so any one network can be made again alone from its index. OUTDIR/states.txt
# lists each job's file and state. GNU parallel runs the jobs when installed
# (sudo apt-get install parallel), xargs -P otherwise.
# Usage: run_ensemble.sh JOBS OUTDIR NETSIZE NLWS NPLW   (rux on PATH, or RUX=/path/to/rux)
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 JOBS OUTDIR NETSIZE NLWS NPLW" >&2
  exit 2
fi
jobs=$1 out=$2 size=$3 worlds=$4 members=$5
rux=${RUX:-rux}
runner=${ENSEMBLE_RUNNER:-$(command -v parallel >/dev/null && echo parallel || echo xargs)}
mkdir -p "$out"

for ((i = 0; i < jobs; i++)); do
  echo "net-$i.mtx --seed $(( (i + 1) * 1327217885 % 2147483647 )) --rand-state 1"
done >"$out/states.txt"

# Each job prints its final "state SEED RANDSTATE" line (or its error) on stderr.
# --threads 1: one job per core already keeps every core busy, and each job's
# own team of worker threads (by default up to 8 for a network whose worlds
# grow large) would put several threads on every core; the network is the
# same for every thread count.
if [ "$runner" = parallel ]; then
  seq 0 $((jobs - 1)) | parallel -q --halt now,fail=1 \
    "$rux" "$size" "$worlds" "$members" --seed '{= $_ = ($_ + 1) * 1327217885 % 2147483647 =}' \
    --rand-state 1 --threads 1 --format mtx --output "$out/net-{}.mtx"
else
  seq 0 $((jobs - 1)) | xargs -P "$(nproc)" -I{} sh -c \
    '"$1" "$2" "$3" "$4" --seed $(( ({} + 1) * 1327217885 % 2147483647 )) --rand-state 1 --threads 1 --format mtx --output "$5/net-{}.mtx"' \
    sh "$rux" "$size" "$worlds" "$members" "$out"
fi
