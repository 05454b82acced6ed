# Shared by the command-line tests: a scratch folder, failure counting and the
# closing line. Source it, then call finish at the end.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -gt 0 ]; then echo "$failures check(s) failed"; exit 1; fi
  echo "all checks passed"
}
# field NAME FILE: the first word after "NAME:" in a --stats report.
field() { awk -F': +' -v name="$1" '$1 == name { split($2, v, " "); print v[1]; exit }' "$2"; }
