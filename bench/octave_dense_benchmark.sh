#!/usr/bin/env bash
# Dense results in Octave: A = rux(N, 1000, 5) from rux.mex and from rux.oct
# against zeros(N), in one Octave session (medians of 3 rounds, the variants
# alternating within each round), then each call's peak resident memory and
# whether it fits under an address-space limit of 1.2 x the matrix plus the
# session, each in a fresh process. Prints figures; asserts nothing.
#   bench/octave_dense_benchmark.sh [BUILD_DIR] [SIZES...]
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(mktemp -d)"   # no rux.* in the working folder, which Octave searches first
shift || true
sizes=("${@:-5000 10000 15000 20000}")
read -r -a sizes <<< "${sizes[*]}"
mex_dir=$build/gateway/octave_tests/mex   # rux.mex alone (the tests' copy)
oct_dir=$build                            # rux.oct, which Octave takes before rux.mex
[ -f "$mex_dir/rux.mex" ] && [ -f "$oct_dir/rux.oct" ] || { echo "build rux.mex and rux.oct first" >&2; exit 2; }
octave=(octave-cli --norc --no-history --quiet)

echo "Times (s), medians of 3, one session; OMP_NUM_THREADS=1, RUX_THREADS=1"
export OMP_NUM_THREADS=1 RUX_THREADS=1
"${octave[@]}" --eval "
  sizes = [${sizes[*]}];
  printf('%7s %9s %9s %9s %8s %8s\n', 'N', 'zeros', 'rux.mex', 'rux.oct', 'mex/z', 'oct/z');
  for N = sizes
    t = zeros(3, 3);
    for r = 1:3
      tic; Z = zeros(N); t(r, 1) = toc; clear Z
      addpath('$mex_dir'); assert(strcmp(which('rux'), '$mex_dir/rux.mex'));
      tic; A = rux(N, 1000, 5); t(r, 2) = toc; clear A
      rmpath('$mex_dir'); addpath('$oct_dir'); assert(strcmp(which('rux'), '$oct_dir/rux.oct'));
      tic; A = rux(N, 1000, 5); t(r, 3) = toc; clear A
      rmpath('$oct_dir');
    end
    m = median(t);
    printf('%7d %9.3f %9.3f %9.3f %8.2f %8.2f\n', N, m, m(2) / m(1), m(3) / m(1));
  end" 2>&1 | grep -v "ignoring const"

echo
echo "Peak resident memory (MB, whole process) and fit under ulimit -v of 1.2 x matrix + session"
session_kb=$( { /usr/bin/time -f %M "${octave[@]}" --eval "x = 1;" >/dev/null; } 2>&1 | tail -n 1)
printf '%7s %9s %9s %9s %10s %9s %9s %9s\n' N matrix zeros rux.mex rux.oct 'limit MB' mex oct
for N in "${sizes[@]}"; do
  matrix_kb=$((N * N * 8 / 1024))
  limit_kb=$((matrix_kb * 12 / 10 + 4 * session_kb))
  row=()
  for call in "addpath('$mex_dir'); Z = zeros($N);" "addpath('$mex_dir'); A = rux($N, 1000, 5);" \
              "addpath('$oct_dir'); A = rux($N, 1000, 5);"; do
    row+=($( { /usr/bin/time -f %M "${octave[@]}" --eval "$call" >/dev/null; } 2>&1 | tail -n 1))
  done
  fits=()
  for dir in "$mex_dir" "$oct_dir"; do
    out=$( (ulimit -v "$limit_kb"; "${octave[@]}" --eval \
            "addpath('$dir'); try, A = rux($N, 1000, 5); disp('yes'), catch, disp('no'), end" 2>/dev/null) || true)
    fits+=("${out:-no}")
  done
  printf '%7d %9d %9d %9d %10d %9d %9s %9s\n' "$N" $((matrix_kb / 1024)) $((row[0] / 1024)) \
         $((row[1] / 1024)) $((row[2] / 1024)) $((limit_kb / 1024)) "${fits[0]}" "${fits[1]}"
done
