#!/usr/bin/env bash
# Runs a Python check with Debian's interpreter, which has python3-networkx
# and python3-scipy; a python3 earlier on PATH may lack them.
# Usage: python_test.sh SCRIPT ARGS...
python=/usr/bin/python3
if ! [ -x "$python" ] || ! "$python" -c 'import networkx, scipy' 2>/dev/null; then
  echo "skipped: $python with networkx and scipy is missing (sudo apt-get install python3-networkx python3-scipy)"
  exit 77
fi
exec "$python" "$@"
