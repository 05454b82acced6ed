#!/usr/bin/env bash
# The command-line tool writing one network to a file, one core: per shape
# the links, the wall seconds, links/s, the peak resident memory of the
# process (GNU time's maximum resident set size) and that per link. The file
# is written under a scratch folder (TMPDIR, /tmp) and deleted after each run.
#   bench/cli_memory.sh [NetSize,NLWs,NpLW ...]   (default 1000000,10000,5 10000000,100000,5)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x /usr/bin/time ] || { echo "bench/cli_memory.sh needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j 4 --target rux_cli >/dev/null
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(1000000,10000,5 10000000,100000,5)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rux-cli-memory.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
printf '| %-22s | %10s | %9s | %9s | %9s | %7s |\n' "NetSize; NLWs,NpLW" links seconds "links/s" "peak MiB" "B/link"
for shape in "${shapes[@]}"; do
  IFS=, read -r n l p <<< "$shape"
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$scratch/time" build/rux "$n" "$l" "$p" --threads 1 --output "$scratch/net.edges" 2>/dev/null
  end=$(date +%s.%N)
  links=$(head -1 "$scratch/net.edges" | sed 's/.*nodes, \([0-9]*\) links/\1/')
  kib=$(tail -1 "$scratch/time")
  rm -f "$scratch/net.edges"
  awk -v s="$n; $l,$p" -v links="$links" -v t0="$start" -v t1="$end" -v kib="$kib" 'BEGIN {
    t = t1 - t0
    printf "| %-22s | %10d | %9.1f | %9.0f | %9.1f | %7.2f |\n", s, links, t, links / t, kib / 1024, kib * 1024 / links }'
done
