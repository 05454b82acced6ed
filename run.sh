#!/usr/bin/env bash
# Generates one network the way a MATLAB user does, A = rux(NetSize, NLWs, NpLW),
# in GNU Octave, and prints a summary (and the matrix, for small networks).
# Above 20000 nodes, where the dense matrix would take more than 3 GB, it uses
# S = ruxsparse(NetSize, NLWs, NpLW), the same network as a sparse matrix.
#   ./run.sh [NETSIZE NLWS NPLW]      default: 10 2 3
# Builds what is missing first. Without Octave it says how to install it and
# uses the command-line tool instead.
set -euo pipefail
export LC_ALL=C  # the summary's numbers are printed with a decimal point
cd "$(dirname "$0")"

if [ $# -eq 0 ]; then set -- 10 2 3; fi
if [ $# -ne 3 ]; then
  echo "usage: ./run.sh [NETSIZE NLWS NPLW]   (default: 10 2 3)" >&2
  exit 2
fi
# Numbers as Octave reads them (10, 1e3, 2.5, +5). The MEX modules truncate
# each toward zero; so does this, and both Octave and the command-line
# fallback get the same decimal integers and make the same network. Numbers
# beyond 2^53 pass as written, and both refuse them as out of range.
numbers=()
for value in "$@"; do
  if ! [[ $value =~ ^[-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?$ ]]; then
    echo "run.sh: '$value' is not a number" >&2
    exit 2
  fi
  numbers+=("$(awk -v v="$value" 'BEGIN { x = int(v + 0); if (x > -2^53 && x < 2^53) printf "%.0f", (x == 0 ? 0 : x); else printf "%s", v }')")
done
set -- "${numbers[@]}"
NetSize=$1 NLWs=$2 NpLW=$3
small=30      # networks up to this many nodes also get their matrix printed
dense_max=20000

# Build (incrementally; quiet unless it fails).
log=build/run-build.log
mkdir -p build
if [ ! -f build/CMakeCache.txt ] && ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: configuring failed; the build needs: sudo apt-get install -y cmake make g++ libgtest-dev libcli11-dev" >&2
  exit 1
fi
# The target list is read whole before it is searched: under pipefail, grep -q
# leaving at its first match would make the listing fail on a closed pipe.
has_mex_target() {
  local listing
  listing=$(cmake --build build --target help 2>/dev/null) || return 1
  [[ $listing == *rux_mex* ]]
}
# Octave may have been installed since the build was configured: look again.
if command -v octave-cli >/dev/null && ! has_mex_target; then cmake -S . -B build >"$log" 2>&1 || true; fi
targets=(rux_cli) modules=no
if has_mex_target; then targets+=(rux_mex ruxsparse_mex) modules=yes; fi
if ! cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

if command -v octave-cli >/dev/null && [ $modules = yes ]; then
  exec octave-cli --norc --no-history --quiet --eval "
    addpath('build');
    name = 'rux'; result = 'A';
    if $NetSize > $dense_max, name = 'ruxsparse'; result = 'S'; end
    try
      tic; A = feval(name, $NetSize, $NLWs, $NpLW); seconds = toc;
    catch err
      fprintf(2, '%s\n', err.message); exit(1);
    end
    degree = full(sum(A, 2));
    [top, node] = max(degree);
    kind = 'full'; if issparse(A), kind = 'sparse'; end
    fprintf('%s = %s($NetSize, $NLWs, $NpLW) in GNU Octave: %d x %d %s %s matrix, made in %.3f s\n', ...
            result, name, rows(A), columns(A), kind, class(A), seconds);
    fprintf('  nodes           %d\n', rows(A));
    fprintf('  links           %d\n', nnz(A) / 2);
    fprintf('  mean degree     %.2f\n', mean(degree));
    fprintf('  max degree      %d (node %d, 1-based)\n', top, node);
    fprintf('  isolated nodes  %d\n', sum(degree == 0));
    if rows(A) <= $small
      disp('A (1 = link, . = none):');
      cells = repmat('.', size(A)); cells(full(A) == 1) = '1';
      for i = 1:rows(A), fprintf('  %s\n', strjoin(cellstr(cells(i, :).'), ' ')); end
    end"
fi

if ! command -v octave-cli >/dev/null; then
  echo "GNU Octave is not installed; install it with: sudo apt-get install -y octave octave-dev"
else
  # Configure wrote down why it skipped the modules.
  reason=$(sed -n 's/^skipped: //p' build/mex-modules.txt 2>/dev/null || true)
  echo "rux.mex and ruxsparse.mex were not built: ${reason:-the build did not make them (see build/run-build.log)}"
  echo "  (once it is installed, run ./run.sh again)"
fi
echo "Using the command-line tool instead: build/rux $NetSize $NLWs $NpLW"
echo
out=$(mktemp)
trap 'rm -f "$out" "$out.err"' EXIT
if ! build/rux "$NetSize" "$NLWs" "$NpLW" >"$out" 2>"$out.err"; then
  cat "$out.err" >&2
  exit 1
fi
awk -v n="$NetSize" -v small="$small" '
  /^#/ { next }
  { links++; degree[$1]++; degree[$2]++; link[$1 + 1, $2 + 1] = link[$2 + 1, $1 + 1] = 1 }
  END {
    for (i = 0; i < n; i++) {
      if (degree[i] > top) { top = degree[i]; node = i }
      if (!degree[i]) isolated++
    }
    printf "build/rux %d %s %s (command-line tool)\n", n, nlws, nplw
    printf "  nodes           %d\n", n
    printf "  links           %d\n", links
    printf "  mean degree     %.2f\n", 2 * links / n
    printf "  max degree      %d (node %d, 1-based)\n", top, node + 1
    printf "  isolated nodes  %d\n", isolated
    if (n <= small) {
      print "A (1 = link, . = none):"
      for (i = 1; i <= n; i++) {
        line = " "
        for (j = 1; j <= n; j++) line = line " " ((i, j) in link ? "1" : ".")
        print line
      }
    }
  }' nlws="$NLWs" nplw="$NpLW" "$out"
