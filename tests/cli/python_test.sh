#!/usr/bin/env bash
# Runs a Python check with Debian's interpreter, which has python3-networkx
# and python3-scipy; a python3 earlier on PATH may lack them. -E -s: no
# PYTHON* variables and no packages from the user's own site folder in HOME;
# -B: no byte-code caches left beside the sources.
# Usage: python_test.sh SCRIPT ARGS...
python=/usr/bin/python3
if ! [ -x "$python" ] || ! "$python" -E -s -c 'import networkx, scipy' 2>/dev/null; then
  echo "skipped: $python with networkx and scipy is missing (sudo apt-get install python3-networkx python3-scipy)"
  exit 77
fi
exec "$python" -B -E -s "$@"
