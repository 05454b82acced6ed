# Shared by the command-line tests: a scratch folder, failure counting and the
# closing line. Source it, then call finish at the end.
# Output is parsed and sorted: the C locale, whatever the caller's.
export LC_ALL=C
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
# octave_messages FILE: Octave's stderr in FILE without the one line Octave 7
# prints about itself when it cannot save its history (a HOME without
# ~/.local/share/octave); anything left, such as an error or a warning from
# our modules, is a finding.
octave_messages() { grep -vxF 'error: ignoring const execution_exception& while preparing to exit' "$1"; }
