#!/usr/bin/env bash
# --output through a temporary file: write errors give status 4 and a clear
# message, and no run that fails or is stopped leaves a partial file under the
# final name or a temporary file beside it.
set -u
rux=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

# expect_write_error WHAT STATUS MESSAGE-PART: the last run failed as it should,
# at its first network, so the state to resume from is the starting state.
expect_write_error() {
  [ "$2" = 4 ] || fail "$1: exit status $2, expected 4"
  grep -q -- "$3" "$tmp/err" || fail "$1: message '$(head -c 300 "$tmp/err")' lacks '$3'"
  [ "$(tail -n 1 "$tmp/err")" = "state 10000000 1" ] || fail "$1: last line '$(tail -n 1 "$tmp/err")', expected the starting state"
}

"$rux" 200 4 3 --output /dev/full 2>"$tmp/err"
expect_write_error "--output /dev/full" $? "cannot write '/dev/full': No space left on device"
"$rux" 200 4 3 --format graphml >/dev/full 2>"$tmp/err"
expect_write_error "stdout on /dev/full" $? "cannot write 'standard output': No space left on device"
"$rux" 200 4 3 --stats >/dev/full 2>"$tmp/err"
expect_write_error "--stats on /dev/full" $? "standard output"

"$rux" 10 2 3 --output "$tmp/missing/net.edges" 2>"$tmp/err"
expect_write_error "a missing folder" $? "cannot create a temporary file in '$tmp/missing/': No such file or directory"
"$rux" 10 2 3 --count 2 --format mtx --output "$tmp/missing/net-%d.mtx" 2>"$tmp/err"
expect_write_error "a missing folder, one file per network" $? "$tmp/missing/"
[ -e "$tmp/missing" ] && fail "a missing folder was made"
# An unwritable folder: sysfs refuses new files even to root.
if [ "$(id -u)" = 0 ]; then unwritable=/sys; else unwritable=$tmp/readonly; mkdir -m 555 "$unwritable"; fi
"$rux" 10 2 3 --output "$unwritable/net.edges" 2>"$tmp/err"
expect_write_error "an unwritable folder" $? "cannot create a temporary file in '$unwritable/'"
"$rux" 10 2 3 --output "$tmp" 2>"$tmp/err"
expect_write_error "a folder as the output" $? "Is a directory"

# A disk that fills up half-way (the file size limit stands in for it): the
# older file keeps its content and nothing else is left in the folder.
mkdir "$tmp/keep"
echo "older content" >"$tmp/keep/net.edges"
(ulimit -f 16; trap '' XFSZ; exec "$rux" 3000 30 4 --output "$tmp/keep/net.edges") 2>"$tmp/err"
expect_write_error "a full disk" $? "cannot write '$tmp/keep/net.edges': File too large"
[ "$(cat "$tmp/keep/net.edges")" = "older content" ] || fail "a failed run changed the older file"
[ "$(ls -A "$tmp/keep")" = "net.edges" ] || fail "a failed run left: $(ls -A "$tmp/keep")"
(ulimit -f 16; trap '' XFSZ; exec "$rux" 3000 30 4 --count 2 --format graphml --output "$tmp/keep/g-%d.graphml") 2>"$tmp/err"
expect_write_error "a full disk, one file per network" $? "File too large"
[ "$(ls -A "$tmp/keep")" = "net.edges" ] || fail "a failed run left: $(ls -A "$tmp/keep")"

# A run that succeeds replaces the older file; the file's mode follows the
# umask when new and stays when an older file is replaced.
"$rux" 10 2 3 >"$tmp/expected" 2>/dev/null
"$rux" 10 2 3 --output "$tmp/keep/net.edges" 2>/dev/null || fail "rewriting a file: exit status $?"
cmp -s "$tmp/expected" "$tmp/keep/net.edges" || fail "the older file was not replaced"
[ "$(ls -A "$tmp/keep")" = "net.edges" ] || fail "a run left: $(ls -A "$tmp/keep")"
(umask 022; "$rux" 10 2 3 --output "$tmp/new-a.edges" 2>/dev/null)
(umask 077; "$rux" 10 2 3 --output "$tmp/new-b.edges" 2>/dev/null)
chmod 640 "$tmp/keep/net.edges"
(umask 000; "$rux" 10 2 3 --output "$tmp/keep/net.edges" 2>/dev/null)
[ "$(stat -c %a "$tmp/new-a.edges") $(stat -c %a "$tmp/new-b.edges") $(stat -c %a "$tmp/keep/net.edges")" = "644 600 640" ] ||
  fail "file modes $(stat -c %a "$tmp/new-a.edges" "$tmp/new-b.edges" "$tmp/keep/net.edges" | tr '\n' ' '), expected 644 600 640"

# Stopped by a signal while generating: the temporary file goes with it.
for signal in TERM HUP; do
  mkdir "$tmp/$signal"
  "$rux" 1000000 1000 5 --output "$tmp/$signal/net.edges" 2>/dev/null &
  pid=$!
  for _ in $(seq 100); do [ -n "$(ls -A "$tmp/$signal")" ] && break; sleep 0.05; done
  [ -n "$(ls -A "$tmp/$signal")" ] || fail "SIG$signal: no temporary file while the run was going"
  kill -s "$signal" "$pid"
  { wait "$pid"; } 2>/dev/null
  status=$?
  [ "$status" -gt 128 ] || fail "SIG$signal: exit status $status, expected death by the signal"
  [ -z "$(ls -A "$tmp/$signal")" ] || fail "SIG$signal: left $(ls -A "$tmp/$signal")"
done

finish
