#!/usr/bin/env python3
"""A call that runs out of memory in Octave leaves the stream where it was.

Octave copies a module's output after the module has returned, and when that
copy does not fit it raises its own error: if the module had moved its stream
by then, the failed call would still have used up a network. The modules make
sure beforehand that the copy fits. Under address-space limits around the
point where a call starts to fit (found by bisection, then stepped below it),
every call must either succeed, after which the next call continues the
stream, or fail, after which the next call gives the stream's first network.

A failed call must also leave nothing behind: a little above the limit at
which a call fits, a larger call that runs out of memory is followed by that
call, which must still fit and give the stream's first network.

usage: memory_limit_test.py OCTAVE_CLI MODULE_DIR CLI
"""
import re
import resource
import subprocess
import sys

MB = 1 << 20

CALLS = [("rux", (6000, 100, 5)), ("ruxsparse", (600000, 60000, 5))]
# A call too large for the limits a little above the one at which the call
# above fits, and those limits: the larger call runs out of memory on the way,
# for most of them as it makes its output. Once it has failed, the call above
# must still fit. The limits leave room for what a failure costs anyway: the
# first allocation of a session that fails makes the C library set up another
# arena, which keeps 64 MB of address space, and its heap keeps some of what a
# call released. (The arrays of a sparse output left behind would take 91 MB.)
# For ruxsparse what a failure costs anyway comes to about 40 MB: a limit only
# 40 MB above a bisected one that came out a megabyte low (the bisection's
# outcomes differ by a megabyte or two from one Octave session to the next)
# made the check fail on a sound build, so its first limit was put 48 MB above.
# That too failed now and then: a full test run failed there at 48 MB above a
# bisected limit and the next at 56 MB above, where the check alone passed
# every time and scans of one build under limits 2 MB apart, 40 to 66 MB
# above, failed once in 31 (at 42 MB); a failure's cost bisected in two Octave
# sessions came to 7 MB, and four failed calls in a row cost about 70 MB on
# that build and on the one before it alike. So, as for rux, its limits are
# 72 and 80 MB above: room for another arena, and still less than the arrays
# of a sparse output left behind.
LARGER = {"rux": ((12000, 100, 5), [72 * MB, 80 * MB]),
          "ruxsparse": ((1000000, 100000, 5), [72 * MB, 80 * MB])}
NEXT = (30, 3, 3)


def cli_links(cli, args, state=None):
    options = ["--seed", str(state[0]), "--rand-state", str(state[1])] if state else []
    run = subprocess.run([cli, *map(str, args), *options], capture_output=True, text=True, check=True)
    links = sorted(tuple(map(int, line.split())) for line in run.stdout.splitlines()
                   if line and not line.startswith("#"))
    seed, rand_state = re.search(r"state (\d+) (\d+)", run.stderr).groups()
    return links, (int(seed), int(rand_state))


def octave_run(octave, module_dir, name, calls, limit):
    """Outcomes of the calls name(args), one after another, in a fresh Octave
    limited to `limit` bytes of address space ('ok', an error identifier, or
    None when Octave did not get that far), and the links of the module's
    next call."""
    def limit_address_space():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    script = f"addpath('{module_dir}'); "
    for args in calls:
        script += (f"try, X = {name}({', '.join(map(str, args))}); clear X; r = 'ok'; "
                   f"catch err, r = err.identifier; if isempty(r), r = ['(' err.message ')']; end, end; "
                   f"printf('OUTCOME %s\\n', r); ")
    script += (f"B = full({name}({', '.join(map(str, NEXT))})); "
               f"[i, j] = find(triu(B)); printf('LINKS %s\\n', sprintf('%d %d;', [i j]' - 1));")
    run = subprocess.run([octave, "--no-history", "--norc", "--quiet", "--no-gui", "--eval", script],
                         capture_output=True, text=True, preexec_fn=limit_address_space, timeout=300)
    outcomes = re.findall(r"^OUTCOME (.*)$", run.stdout, re.M)
    outcomes += [None] * (len(calls) - len(outcomes))
    found = re.search(r"^LINKS (.*)$", run.stdout, re.M)
    links = None
    if found:
        links = sorted(tuple(map(int, p.split())) for p in found.group(1).split(";") if p.strip())
    return outcomes, links


def main():
    octave, module_dir, cli = sys.argv[1:4]
    first, _ = cli_links(cli, NEXT)
    failures = []
    for name, args in CALLS:
        _, after = cli_links(cli, args)
        chained, _ = cli_links(cli, NEXT, after)
        checked = {}

        def check(limit):
            if limit not in checked:
                [outcome], links = octave_run(octave, module_dir, name, [args], limit)
                checked[limit] = outcome
                what = f"{name}{args} under {limit // MB} MB"
                if outcome == "ok" and links != chained:
                    failures.append(f"{what}: succeeded, and the next call did not continue the stream")
                elif outcome not in (None, "ok"):
                    if outcome != "rux:outOfMemory":
                        failures.append(f"{what}: failed with {outcome}, not rux:outOfMemory")
                    if links != first:
                        failures.append(f"{what}: failed with {outcome}, and the stream moved")
                print(f"{what}: {outcome}")
            return checked[limit]

        low, high = 128 * MB, 2048 * MB
        if check(high) != "ok":
            failures.append(f"{name}{args} fails even under {high // MB} MB")
            continue
        while high - low > MB:
            middle = (low + high) // 2
            if check(middle) == "ok":
                high = middle
            else:
                low = middle
        for below in (1, 2, 4, 8, 16, 32, 64):
            check(high - below * MB)
        print(f"{name}{args}: fits from about {high // MB} MB of address space")
        larger, slacks = LARGER[name]
        tried = 0
        for limit in (high + slack for slack in slacks):
            (failed, after), links = octave_run(octave, module_dir, name, [larger, args], limit)
            what = f"under {limit // MB} MB after {name}{larger} ({failed})"
            print(f"{name}{args} {what}: {after}")
            if failed == "ok":
                continue  # it fitted after all: not a case for this check
            tried += 1
            if failed != "rux:outOfMemory":
                failures.append(f"{name}{larger} under {limit // MB} MB: {failed}, not rux:outOfMemory")
            if after != "ok" or links != chained:
                failures.append(f"{name}{args} {what}: {after}"
                                + ("" if links == chained else ", and the next call did not continue the stream"))
        if tried == 0:
            failures.append(f"{name}{larger} fitted under every limit of the check after a failed call")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
