#!/usr/bin/env bash
# The ensemble examples in a short local form: a handful of small networks,
# each from the stream state of its job index, with GNU parallel (when
# installed) and with xargs, and one Slurm array task run by hand.
# Usage: ensemble_test.sh RUX SOURCE_DIR
set -u
rux=$(realpath "$1") source=$(realpath "$2")
. "$source/tests/cli/lib.sh"
examples=$source/examples/ensemble
export RUX=$rux PARALLEL_HOME=$tmp/parallel-home
jobs=6 shape="200 4 5"

runners=(xargs)
if command -v parallel >/dev/null; then runners+=(parallel); else echo "GNU parallel is missing (sudo apt-get install parallel): xargs only"; fi
for runner in "${runners[@]}"; do
  for pass in 1 2; do
    out="$tmp/$runner dir $pass"
    # shellcheck disable=SC2086
    ENSEMBLE_RUNNER=$runner "$examples/run_ensemble.sh" "$jobs" "$out" $shape >"$tmp/stdout" 2>"$tmp/stderr" ||
      { fail "$runner: run_ensemble.sh failed: $(cat "$tmp/stderr")"; continue 2; }
    [ "$(grep -c '^state [0-9]* [0-9]*$' "$tmp/stderr")" = "$jobs" ] && [ "$(wc -l <"$tmp/stderr")" = "$jobs" ] ||
      fail "$runner: stderr is not one state line per job: $(head -c 300 "$tmp/stderr")"
  done
  first="$tmp/$runner dir 1"
  for ((i = 0; i < jobs; i++)); do
    [ -s "$first/net-$i.mtx" ] || fail "$runner: job $i wrote no network"
    cmp -s "$first/net-$i.mtx" "$tmp/$runner dir 2/net-$i.mtx" || fail "$runner: job $i made another network on the second run"
  done
  [ "$(ls "$first" | grep -c '^net-.*\.mtx$')" = "$jobs" ] || fail "$runner: files: $(ls "$first" | tr '\n' ' ')"
  [ "$(for f in "$first"/net-*.mtx; do md5sum <"$f"; done | sort -u | wc -l)" = "$jobs" ] || fail "$runner: two jobs made the same network"
done

# states.txt: valid, distinct states, each of which makes its job's network.
states="$tmp/${runners[0]} dir 1/states.txt"
[ "$(wc -l <"$states")" = "$jobs" ] || fail "states.txt has $(wc -l <"$states") lines"
[ "$(awk '{ print $3, $5 }' "$states" | sort -u | wc -l)" = "$jobs" ] || fail "states.txt repeats a state"
while read -r file _ seed _ rand; do
  [ "$seed" -ge 0 ] && [ "$seed" -le 2147483646 ] || fail "$file: seed $seed out of range"
  # shellcheck disable=SC2086
  "$rux" $shape --seed "$seed" --rand-state "$rand" --format mtx --output "$tmp/again.mtx" 2>/dev/null
  cmp -s "$tmp/again.mtx" "$tmp/${runners[0]} dir 1/$file" || fail "$file is not the network of --seed $seed --rand-state $rand"
done <"$states"
if [ ${#runners[@]} = 2 ]; then
  for ((i = 0; i < jobs; i++)); do
    cmp -s "$tmp/xargs dir 1/net-$i.mtx" "$tmp/parallel dir 1/net-$i.mtx" || fail "job $i: parallel and xargs differ"
  done
fi

# The GNU parallel line of docs/ensembles.md, scaled down, makes the script's networks.
if [ ${#runners[@]} = 2 ]; then
  # The first such line, up to its --output (later lines start alike).
  line=$(awk '/^    seq 0 499 \| parallel/ { on = 1 } on { print } on && /--output/ { exit }' "$source/docs/ensembles.md" |
         sed 's/\\$//' | tr -d '\n')
  line=${line/seq 0 499/seq 0 $((jobs - 1))}
  line=${line/rux 10000 10 5/rux $shape}
  mkdir -p "$tmp/readme/nets" "$tmp/bin"
  ln -s "$rux" "$tmp/bin/rux"
  [[ $line == *"seq 0 $((jobs - 1)) | parallel"*"rux $shape"* ]] || fail "the parallel line of docs/ensembles.md is not as expected: $line"
  (cd "$tmp/readme" && PATH="$tmp/bin:$PATH" bash -c "$line") >/dev/null 2>"$tmp/readme.err" || fail "the line of docs/ensembles.md failed: $(cat "$tmp/readme.err")"
  for ((i = 0; i < jobs; i++)); do
    cmp -s "$tmp/readme/nets/net-$i.mtx" "$tmp/parallel dir 1/net-$i.mtx" || fail "job $i: the line of docs/ensembles.md makes another network"
  done
fi

# A Slurm array task makes the network of the same job index.
for i in 0 5; do
  read -r -a args <<<"$shape"
  (cd "$tmp" && SLURM_ARRAY_TASK_ID=$i RUX_NETSIZE=${args[0]} RUX_NLWS=${args[1]} RUX_NPLW=${args[2]} \
     RUX_OUT="$tmp/slurm nets" bash "$examples/slurm_job.sh") 2>"$tmp/slurm.err" || fail "slurm task $i: $(cat "$tmp/slurm.err")"
  cmp -s "$tmp/slurm nets/net-$i.mtx" "$tmp/${runners[0]} dir 1/net-$i.mtx" || fail "slurm task $i made another network than job $i"
done
(cd "$tmp" && env -u SLURM_ARRAY_TASK_ID bash "$examples/slurm_job.sh") >/dev/null 2>&1 && fail "slurm_job.sh ran without an array task id"

# The same count of networks on one stream (--count) is another set.
# shellcheck disable=SC2086
"$rux" $shape --count "$jobs" --format mtx --output "$tmp/count-%d.mtx" 2>/dev/null
for ((k = 1; k <= jobs; k++)); do
  for ((i = 0; i < jobs; i++)); do
    cmp -s "$tmp/count-$k.mtx" "$tmp/${runners[0]} dir 1/net-$i.mtx" && fail "--count network $k equals job $i"
  done
done
finish
