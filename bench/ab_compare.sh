#!/usr/bin/env bash
# Two builds of the generator compared in one process, call by call (rux_ab):
#   bench/ab_compare.sh [DRIVER OPTIONS] OLD NEW [ROUNDS] N,NLWs,NpLW ...
# OLD and NEW are git revisions of this repository or folders holding a tree
# (a worktree, as its files are now). Each is built in Release (-j4) as an
# A/B plugin under a scratch folder in TMPDIR (default /tmp), removed at the
# end; OLD runs as A, NEW as B, ROUNDS rounds (default 7) per shape. Options
# before OLD go to rux_ab: --rows, --threads T, --warmup W, --stream S,R.
# Example: bench/ab_compare.sh main /work/wt-x 7 100000,10,5 1000000,10000,5
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
options=()
while [ $# -gt 0 ] && [[ $1 == -* ]]; do
  case $1 in
    --rows) options+=("$1"); shift ;;
    --threads | -t | --warmup | -w | --stream)
      [ $# -ge 2 ] || usage
      options+=("$1" "$2"); shift 2 ;;
    *) usage ;;
  esac
done
[ $# -ge 3 ] || usage
old=$1 new=$2
shift 2
rounds=7
if [[ $1 =~ ^[0-9]+$ ]]; then
  rounds=$1
  shift
fi
[ $# -ge 1 ] || usage
jobs=${RUX_AB_JOBS:-4}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rux-ab.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM HUP

# source SIDE REF: the tree of REF in $tree and what it is in $label.
source_of() {
  local side=$1 ref=$2
  if [ -d "$ref" ]; then
    tree=$(cd "$ref" && pwd)
    label=$ref
    if git -C "$tree" rev-parse --git-dir >/dev/null 2>&1; then
      label="$ref at $(git -C "$tree" rev-parse --short HEAD)"
      [ -z "$(git -C "$tree" status --porcelain --untracked-files=no)" ] || label="$label with changes"
    fi
  else
    local commit
    commit=$(git -C "$here" rev-parse --verify --quiet "$ref^{commit}") ||
      { echo "ab_compare: $ref is neither a folder nor a revision of $here" >&2; exit 2; }
    tree=$scratch/src-$side
    mkdir "$tree"
    git -C "$here" archive "$commit" | tar -x -C "$tree"
    label=$(git -C "$here" rev-parse --short "$commit")
    [ "$ref" = "$label" ] || label="$ref ($label)"
  fi
}

# build SIDE REF: the plugin (and driver) of REF in $scratch/build-SIDE. The
# build gets a HOME of its own, so that nothing is written into the caller's.
build() {
  local side=$1 ref=$2
  source_of "$side" "$ref"
  echo "building $side: $label" >&2
  mkdir -p "$scratch/home"
  if ! (export HOME=$scratch/home
        cmake -S "$here/bench/ab" -B "$scratch/build-$side" -DCMAKE_BUILD_TYPE=Release \
          -DRUX_SOURCE_DIR="$tree" -DRUX_AB_LABEL="$label" &&
        cmake --build "$scratch/build-$side" -j "$jobs" --target rux_ab_plugin rux_ab) \
        >"$scratch/build-$side.log" 2>&1; then
    tail -n 30 "$scratch/build-$side.log" >&2
    echo "ab_compare: the build of $ref failed" >&2
    exit 2
  fi
}

build old "$old"
build new "$new"
echo "uptime: $(uptime)"
status=0
HOME=$scratch/home "$scratch/build-old/rux_ab" -r "$rounds" "${options[@]}" \
  "$scratch/build-old/rux_ab_plugin.so" "$scratch/build-new/rux_ab_plugin.so" "$@" || status=$?
echo "uptime: $(uptime)"
exit "$status"
