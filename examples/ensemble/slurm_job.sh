#!/bin/bash
# One network per task of a Slurm job array: task i writes nets/net-i.mtx from
# its own stream state, the same state as job i of run_ensemble.sh:
#   --seed ((i + 1) * 1327217885 mod 2147483647) --rand-state 1
# Submit from the folder that should hold nets/ and logs/ (Slurm does not
# create the log folder):
#   mkdir -p nets logs && sbatch slurm_job.sh
#SBATCH --job-name=rux-ensemble
#SBATCH --array=0-499
#SBATCH --cpus-per-task=1
#SBATCH --mem=1G
#SBATCH --time=00:30:00
#SBATCH --output=logs/rux-%A_%a.log
set -euo pipefail
i=${SLURM_ARRAY_TASK_ID:?run this as a Slurm array task (sbatch slurm_job.sh)}
# The network's shape and the output folder; change them here or in the
# environment of sbatch.
size=${RUX_NETSIZE:-10000} worlds=${RUX_NLWS:-10} members=${RUX_NPLW:-5} out=${RUX_OUT:-nets}
seed=$(( (i + 1) * 1327217885 % 2147483647 ))
mkdir -p "$out"
# --threads 1: the task has one CPU (--cpus-per-task=1); a team of worker
# threads would only share it. The network is the same for every thread count.
exec "${RUX:-rux}" "$size" "$worlds" "$members" --seed "$seed" --rand-state 1 --threads 1 --format mtx \
  --output "$out/net-$i.mtx"
