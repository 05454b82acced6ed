#!/usr/bin/env python3
"""Ctrl-C in Octave stops a long rux or ruxsparse call.

Drives one interactive octave-cli session through its standard input (with
--eval, Octave quits on SIGINT; started from here, it gets SIGINT with its
default handling). For each module, a long call is started, SIGINT follows
after about a second, and the call must end within 2 s with the error
rux:interrupted. The session then goes on, and the module's next call must be
the command-line tool's first network for its arguments: the interrupted call
left the stream as it was.

usage: interrupt_test.py OCTAVE_CLI MODULE_DIR CLI
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

# Long calls: the dense one holds a 3.2 GB matrix, which Octave itself would
# spend seconds zeroing; the sparse one runs for minutes.
# Each call with the time to let it run before the interrupt: the dense call
# lasts only a few seconds (mostly filling and copying its 3.2 GB result), so
# its interrupt goes early enough to land inside the call on a faster machine.
LONG_CALLS = [("ruxsparse", "ruxsparse(1000000, 10, 5)", 1.0), ("rux", "rux(20000, 1, 5)", 0.5)]
NEXT_CALL = (30, 3, 3)


class Session:
    def __init__(self, octave, module_dir, work):
        self.proc = subprocess.Popen(
            [octave, "--interactive", "--no-history", "--norc", "--quiet", "--no-gui"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            cwd=work, env=dict(os.environ, HOME=work), text=True, bufsize=1)
        self.buffer = ""
        self.send(f"addpath('{module_dir}'); more off; disp('READY')")
        self.wait_for("READY", 60)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, marker, timeout):
        """Returns the first output line that starts with marker."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.buffer.split("\n")
            for k, line in enumerate(lines[:-1]):
                start = line.find(marker)
                if start >= 0:
                    self.buffer = "\n".join(lines[k + 1:])
                    return line[start:]
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None:
                raise AssertionError(f"no '{marker}' from Octave within {timeout} s; output: {self.buffer!r}")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536).decode()
                if not chunk:
                    raise AssertionError(f"Octave ended; output: {self.buffer!r}")
                self.buffer += chunk


def cli_first_network(cli, args):
    out = subprocess.run([cli, *map(str, args)], capture_output=True, text=True, check=True).stdout
    return sorted(tuple(map(int, line.split())) for line in out.splitlines() if line and not line.startswith("#"))


def main():
    octave, module_dir, cli = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        session = Session(octave, module_dir, work)
        for name, call, delay in LONG_CALLS:
            session.send(f"try, X = {call}; disp('RESULT returned'), catch err, "
                         f"printf('RESULT %s|%s\\n', err.identifier, err.message), end")
            time.sleep(delay)
            session.proc.send_signal(signal.SIGINT)
            sent = time.monotonic()
            result = session.wait_for("RESULT", 60)
            took = time.monotonic() - sent
            expected = f"RESULT rux:interrupted|{name}: interrupted"
            if result != expected:
                failures.append(f"{call}: '{result}', expected '{expected}'")
            if took > 2.0:
                failures.append(f"{call}: returned {took:.2f} s after SIGINT")
            print(f"{call}: '{result}' {took:.2f} s after SIGINT")

            # The session goes on, and the stream is where it was.
            session.send(f"clear X; B = full({name}({', '.join(map(str, NEXT_CALL))})); [i, j] = find(triu(B)); "
                         f"printf('LINKS %s\\n', sprintf('%d %d;', [i j]' - 1))")
            got = session.wait_for("LINKS", 60)[len("LINKS "):]
            links = sorted(tuple(map(int, pair.split())) for pair in got.split(";") if pair.strip())
            if links != cli_first_network(cli, NEXT_CALL):
                failures.append(f"{name}{NEXT_CALL} after the interrupted call is not the first network of the stream")
        session.send("exit(0)")
        status = session.proc.wait(timeout=60)
        if status != 0:
            failures.append(f"Octave exited with status {status}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
