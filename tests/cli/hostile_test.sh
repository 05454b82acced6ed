#!/usr/bin/env bash
# The command-line tool under hostile conditions: links to privileged files,
# stream targets, closed standard descriptors, numbers that look octal or
# hex, failures part-way through a run, '%%' in names, closed pipes and the
# longest file names.
set -u
rux=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
cd "$tmp" || exit 1

"$rux" 10 2 3 >expected 2>/dev/null

# --- File modes: nothing of a set-user-id program reaches a network file.
printf 'program\n' >program
chmod 4755 program
ln -s program link-to-program
(umask 022; "$rux" 10 2 3 --output link-to-program 2>/dev/null) || fail "writing through a link: exit status $?"
[ -L link-to-program ] && fail "the link was not replaced by the network file"
cmp -s expected link-to-program || fail "the network file through a link holds the wrong content"
[ "$(stat -c %a link-to-program)" = 644 ] || fail "a link replaced by the network got mode $(stat -c %a link-to-program), expected 644"
[ "$(stat -c %a program)" = 4755 ] && [ "$(cat program)" = program ] || fail "the link's target was changed"
# An older file keeps its permission bits, never its special ones.
for mode in 4755:755 2750:750 1644:644 6777:777; do
  printf 'older\n' >older
  chmod "${mode%:*}" older
  "$rux" 10 2 3 --output older 2>/dev/null
  [ "$(stat -c %a older)" = "${mode#*:}" ] || fail "an older file of mode ${mode%:*} became $(stat -c %a older), expected ${mode#*:}"
done

# --- Stream targets are written directly and stay what they are.
mkfifo fifo
ln -s fifo link-to-fifo
for target in fifo link-to-fifo; do
  cat fifo >from-fifo &
  reader=$!
  "$rux" 10 2 3 --output "$target" 2>/dev/null || fail "--output $target: exit status $?"
  wait "$reader"
  [ -p fifo ] || fail "--output $target replaced the FIFO"
  cmp -s expected from-fifo || fail "--output $target: the reader got other content"
done
ln -s /dev/null link-to-null
"$rux" 10 2 3 --output link-to-null 2>/dev/null || fail "--output link-to-null: exit status $?"
[ -L link-to-null ] && [ -c /dev/null ] || fail "--output link-to-null replaced the link or /dev/null"
# Descriptor names write where the descriptor points, as the shell opened it:
# truncated for '>', appended for '>>'. (/dev/stdout itself only when not
# root: a fault there would replace the machine's /dev/stdout.)
ln -s /proc/self/fd/1 link-to-stdout
names=(/proc/self/fd/1 /dev/fd/1 link-to-stdout)
[ "$(id -u)" = 0 ] || names+=(/dev/stdout)
for name in "${names[@]}"; do
  "$rux" 10 2 3 --output "$name" >redirected 2>/dev/null || fail "--output $name: exit status $?"
  cmp -s expected redirected || fail "--output $name: the redirected stdout got other content"
  printf 'kept\n' >appended
  "$rux" 10 2 3 --output "$name" >>appended 2>/dev/null
  cmp -s <(printf 'kept\n'; cat expected) appended || fail "--output $name under '>>' did not append"
done
[ -L link-to-stdout ] || fail "--output link-to-stdout replaced the link"
# A block device is refused before it is opened (an unused loop device, in
# case it were not).
if loop=$(losetup -f 2>/dev/null) && [ "$(cat "/sys/block/${loop#/dev/}/size" 2>/dev/null)" = 0 ]; then
  ln -s "$loop" link-to-disk
  for target in "$loop" link-to-disk; do
    "$rux" 10 2 3 --output "$target" 2>err
    status=$?
    [ "$status" = 4 ] && grep -q 'a block device' err || fail "--output $target: exit status $status, $(head -c 200 err)"
  done
  [ -L link-to-disk ] && [ -b "$loop" ] || fail "--output to a block device replaced it or its link"
fi
ls -A | grep -q '^\.' && fail "a stream target left temporary files: $(ls -A | grep '^\.')"

# --- Closed standard descriptors: no file takes their place.
"$rux" 100 5 4 >expected-100 2>/dev/null
"$rux" 100 5 4 --output closed-stdout --stats >&- 2>err
status=$?
[ "$status" = 4 ] || fail "--stats with stdout closed: exit status $status, expected 4"
grep -q "cannot write 'standard output'" err || fail "--stats with stdout closed: message '$(head -c 200 err)'"
[ -e closed-stdout ] && ! cmp -s expected-100 closed-stdout && fail "--stats with stdout closed: the file got other output"
for closed in '>&-' '<&-' '2>&-'; do
  rm -f closed
  eval "\"\$rux\" 100 5 4 --output closed $closed" 2>/dev/null || fail "--output with $closed: exit status $?"
  cmp -s expected-100 closed || fail "--output with $closed: the file holds other output"
done

# --- Numbers are decimal: leading zeros change nothing, anything else is refused.
"$rux" 010 2 3 2>/dev/null | head -n 1 | grep -q ': 10 nodes' || fail "'010' nodes is not 10 nodes"
"$rux" 09 2 3 2>/dev/null | head -n 1 | grep -q ': 9 nodes' || fail "'09' nodes is not 9 nodes"
[ "$("$rux" 10 2 3 --count 010 2>/dev/null | grep -c '^#')" = 10 ] || fail "--count 010 is not 10 networks"
"$rux" 10 2 3 --seed 0100 --rand-state 007 >a 2>/dev/null
"$rux" 10 2 3 --seed 100 --rand-state 7 >b 2>/dev/null
cmp -s a b || fail "--seed 0100 --rand-state 007 differs from --seed 100 --rand-state 7"
"$rux" 10 2 3 --rand-state 4294967295 >/dev/null 2>&1 || fail "--rand-state 4294967295 refused"
while IFS='|' read -r expect args; do
  eval "argv=($args)"
  "$rux" "${argv[@]}" >out 2>err
  status=$?
  [ "$status" = 2 ] || fail "$args: exit status $status, expected 2"
  [ -s out ] && fail "$args: printed on stdout"
  grep -q -- "$expect" err || fail "$args: message '$(head -c 200 err)' lacks '$expect'"
done <<'CASES'
NetSize: '0x10' is not a decimal|0x10 2 3
NetSize: '' is not a decimal|'' 2 3
NLWs: ' 2' is not a decimal|10 ' 2' 3
NpLW: '3 ' is not a decimal|10 2 '3 '
NetSize: '1e3' is not a decimal|1e3 2 3
NetSize: '+10' is not a decimal|+10 2 3
NetSize: '-' is not a decimal|- 2 3
NetSize: '99999999999999999999' is out of range|99999999999999999999 2 3
--rand-state: '' is not a decimal|10 2 3 --rand-state ''
--rand-state: '0x1' is not a decimal|10 2 3 --rand-state 0x1
--rand-state: '4294967296' is out of range|10 2 3 --rand-state 4294967296
--seed: '0b11' is not a decimal|10 2 3 --seed 0b11
--seed: '2147483647' is out of range|10 2 3 --seed 2147483647
--count: '010.0' is not a decimal|10 2 3 --count 010.0
--count: '0' is out of range|10 2 3 --count 0
CASES

# --- A run that fails part-way ends with the state that makes the rest.
# stdout on a file that may grow only a little beyond the first network.
"$rux" 3000 30 4 --count 3 >three 2>three.state
"$rux" 3000 30 4 >one 2>one.state
limit=$(( $(stat -c %s one) * 3 / 2 / 1024 ))  # bash counts 1024-byte blocks
(ulimit -f "$limit"; trap '' XFSZ; exec "$rux" 3000 30 4 --count 3) >partial 2>err
status=$?
[ "$status" = 4 ] || fail "a full disk at network 2: exit status $status, expected 4"
[ "$(tail -n 1 err)" = "$(cat one.state)" ] || fail "a full disk at network 2: last line '$(tail -n 1 err)', expected '$(cat one.state)'"
read -r _ seed rand <<<"$(tail -n 1 err)"
"$rux" 3000 30 4 --count 2 --seed "$seed" --rand-state "$rand" >rest 2>rest.state
cmp -s <(grep -v '^#' three) <(cat one rest | grep -v '^#') || fail "resuming from the state line does not give the rest of the run"
cmp -s three.state rest.state || fail "the resumed run ends in another state"
# One file per network: network 2's name is taken by a folder.
mkdir -p perfile/net-2.edges
"$rux" 3000 30 4 --count 3 --output 'perfile/net-%d.edges' 2>err
status=$?
[ "$status" = 4 ] || fail "an unwritable network 2: exit status $status, expected 4"
[ "$(tail -n 1 err)" = "$(cat one.state)" ] || fail "an unwritable network 2: last line '$(tail -n 1 err)', expected '$(cat one.state)'"
cmp -s <(grep -v '^#' one) <(grep -v '^#' perfile/net-1.edges) || fail "an unwritable network 2: network 1's file is missing or wrong"
# Out of memory before the first draw: the starting state, as given.
if { (ulimit -v 400000; exec "$rux" 6 2 3) >/dev/null 2>&1; } 2>/dev/null; then
  (ulimit -v 400000; exec "$rux" 200000000 10 5 --seed 5 --rand-state 6) >/dev/null 2>err
  status=$?
  [ "$status" = 3 ] || fail "out of memory: exit status $status, expected 3"
  [ "$(tail -n 1 err)" = "state 5 6" ] || fail "out of memory: last line '$(tail -n 1 err)', expected 'state 5 6'"
  # Refused before anything grows, with the reason.
  grep -qxF "rux: out of memory at network 1 of 1: a network of NetSize = 200000000 nodes needs at least 5.2 GiB, more than the system lets this process reserve" err ||
    fail "out of memory: no up-front refusal: $(head -n 1 err)"
else
  echo "skipped: out of memory case (the tool cannot run under a small address space limit here)"
fi

# --- '%%' is one '%' wherever it stands in the name.
"$rux" 10 2 3 --output 'a%%b.txt' 2>/dev/null
[ -e 'a%b.txt' ] && [ ! -e 'a%%b.txt' ] || fail "--output 'a%%b.txt' made $(ls | grep '^a%' | tr '\n' ' ')"
"$rux" 10 2 3 --count 2 --output '%%%d%%.txt' 2>/dev/null
[ -e '%1%.txt' ] && [ -e '%2%.txt' ] || fail "--output '%%%d%%.txt' made $(ls | grep '%' | tr '\n' ' ')"

# --- A closed pipe stops the run at the next write, with nothing left behind.
mkdir pipe
"$rux" 2000 20 4 --count 1000000 --output pipe/all.edges --stats 2>err | head -n 1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 4 ] || fail "a closed pipe: exit status $status, expected 4"
grep -q "cannot write 'standard output': Broken pipe" err || fail "a closed pipe: message '$(head -c 200 err)'"
[ -z "$(ls -A pipe)" ] || fail "a closed pipe left: $(ls -A pipe)"
# Without a file, the state line tells how far it got: within the first
# networks, found by chaining single runs up to its state.
"$rux" 2000 20 4 --count 1000000 2>err | head -n 1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 4 ] || fail "a closed pipe without a file: exit status $status, expected 4"
read -r _ seed rand <<<"$(tail -n 1 err)"
state="state 10000000 1" found=
for _ in $(seq 20); do
  [ "$state" = "state $seed $rand" ] && { found=1; break; }
  read -r _ s r <<<"$state"
  state=$("$rux" 2000 20 4 --seed "$s" --rand-state "$r" 2>&1 >/dev/null)
done
[ -n "$found" ] || fail "a closed pipe: the run went on past network 20 (state $seed $rand)"

# --- stdout left non-blocking by the caller: a full pipe is waited for.
"$rux" 20000 20 5 >blocking 2>/dev/null
python3 -c '
import fcntl, os, subprocess, sys, time
r, w = os.pipe()
fcntl.fcntl(w, fcntl.F_SETFL, os.O_NONBLOCK)
run = subprocess.Popen(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL)
os.close(w)
time.sleep(0.5)  # the pipe fills up meanwhile
sys.stdout.buffer.write(b"".join(iter(lambda: os.read(r, 65536), b"")))
sys.exit(run.wait())' "$rux" 20000 20 5 >nonblocking
status=$?
[ "$status" = 0 ] || fail "a non-blocking stdout: exit status $status"
cmp -s blocking nonblocking || fail "a non-blocking stdout got other content"

# --- The longest names a folder takes, whatever the temporary name needs.
long=$(printf 'n%.0s' $(seq 255))
"$rux" 10 2 3 --output "$long" 2>err || fail "a 255-byte name: exit status $?, $(head -c 200 err)"
cmp -s expected "$long" || fail "a 255-byte name: wrong content"
wide=$(printf '\xc3\xa9%.0s' $(seq 127))x  # 255 bytes, 'é' cut short in the temporary name
"$rux" 10 2 3 --output "$wide" 2>err || fail "a 255-byte UTF-8 name: exit status $?, $(head -c 200 err)"
"$rux" 10 2 3 --output "${long}n" 2>err
status=$?
[ "$status" = 4 ] && grep -q 'File name too long' err || fail "a 256-byte name: exit status $status, $(head -c 200 err)"
ls -A | grep -q '^\.' && fail "temporary files left: $(ls -A | grep '^\.')"

finish
