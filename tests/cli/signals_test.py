#!/usr/bin/python3 -BEs
"""Signals sent to a long run of the command-line tool: SIGINT and SIGTERM
stop it at once with 130 and 143, the state line to resume from and no
temporary file; other terminating signals remove the temporary file and end
the process by the signal; SIGPIPE is ignored.

Each run starts with default signal handling (a shell's background job would
inherit SIGINT ignored) and without core dumps."""
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

RUX = os.path.realpath(sys.argv.pop(1))
LONG_RUN = ["1000000", "10", "5"]  # runs for minutes
START_STATE = "state 10000000 1"


def restore_defaults(ignored=()):
    def setup():
        for number in range(1, signal.NSIG):
            try:
                signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
            except (OSError, ValueError):
                pass
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return setup


class LongRun:
    """The tool running in folder with args; stderr collected."""

    def __init__(self, folder, args, stdout=subprocess.DEVNULL, ignored=()):
        self.folder = folder
        self.process = subprocess.Popen([RUX, *args], cwd=folder, stdout=stdout, stderr=subprocess.PIPE,
                                        preexec_fn=restore_defaults(ignored))

    def wait_for_temporary_file(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(name.startswith(".") for name in os.listdir(self.folder)):
                return True
            time.sleep(0.02)
        return False

    def still_running_after(self, seconds):
        time.sleep(seconds)
        return self.process.poll() is None

    def stop(self, number, timeout=2.0):
        """Sends the signal; returns (exit status, seconds to exit, stderr lines)."""
        sent = time.monotonic()
        self.process.send_signal(number)
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            self.process.stderr.close()
            raise AssertionError(f"still running {timeout} s after signal {number}")
        elapsed = time.monotonic() - sent
        with self.process.stderr:
            err = self.process.stderr.read().decode().splitlines()
        return self.process.returncode, elapsed, err


def rux_state(*args):
    """The state line of a run that succeeds."""
    done = subprocess.run([RUX, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return done.stderr.decode().splitlines()[-1]


class StopSignals(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])

    def path(self, name):
        return os.path.join(self.folder, name)

    def older_file(self):
        with open(self.path("net.edges"), "w") as f:
            f.write("older content\n")

    def assert_only_older_file(self):
        self.assertEqual(os.listdir(self.folder), ["net.edges"])
        with open(self.path("net.edges")) as f:
            self.assertEqual(f.read(), "older content\n")

    def test_int_and_term_stop_generation_and_keep_the_older_file(self):
        for number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=number.name):
                self.older_file()
                run = LongRun(self.folder, [*LONG_RUN, "--output", "net.edges"])
                self.assertTrue(run.wait_for_temporary_file())
                time.sleep(1)
                code, elapsed, err = run.stop(number)
                print(f"{number.name}: stopped {elapsed * 1000:.0f} ms after the signal", file=sys.stderr)
                self.assertEqual((code, err), (status, ["rux: interrupted", START_STATE]))
                self.assert_only_older_file()

    def test_int_stops_a_run_to_stdout(self):
        with open(self.path("out"), "w") as out:
            run = LongRun(self.folder, [*LONG_RUN, "--seed", "5", "--rand-state", "6"], stdout=out)
            time.sleep(1)
            code, _, err = run.stop(signal.SIGINT)
        self.assertEqual((code, err), (130, ["rux: interrupted", "state 5 6"]))

    def test_int_stops_a_write_blocked_on_a_full_pipe(self):
        run = LongRun(self.folder, ["20000", "20", "5", "--count", "1000000"], stdout=subprocess.PIPE)
        time.sleep(1)
        code, _, err = run.stop(signal.SIGINT)
        run.process.stdout.close()
        self.assertEqual(code, 130)
        self.assertEqual(err[0], "rux: interrupted")
        self.assertRegex(err[-1], r"^state \d+ \d+$")

    def test_int_stops_a_wait_for_a_fifo_reader(self):
        os.mkfifo(self.path("fifo"))
        run = LongRun(self.folder, ["20", "2", "3", "--output", "fifo"])
        self.assertTrue(run.still_running_after(1))
        code, _, err = run.stop(signal.SIGINT)
        self.assertEqual((code, err), (130, ["rux: interrupted", START_STATE]))
        self.assertEqual(os.listdir(self.folder), ["fifo"])

    def test_the_state_line_resumes_after_the_last_complete_file(self):
        args = ["20000", "20", "5"]
        run = LongRun(self.folder, [*args, "--count", "1000000", "--output", "net-%d.edges"])
        time.sleep(1)
        code, _, err = run.stop(signal.SIGINT)
        self.assertEqual(code, 130)
        names = os.listdir(self.folder)
        self.assertFalse([name for name in names if name.startswith(".")], "a temporary file left")
        complete = len(names)
        self.assertEqual(sorted(names), sorted(f"net-{k}.edges" for k in range(1, complete + 1)))
        expected = START_STATE if complete == 0 else rux_state(*args, "--count", str(complete))
        self.assertEqual(err[-1], expected)

    def test_other_terminating_signals_remove_the_temporary_file(self):
        for number in (signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM,
                       signal.SIGVTALRM, signal.SIGXCPU, signal.SIGRTMIN + 1):
            with self.subTest(signal=number):
                self.older_file()
                run = LongRun(self.folder, [*LONG_RUN, "--output", "net.edges"])
                self.assertTrue(run.wait_for_temporary_file())
                code, _, _ = run.stop(number)
                self.assertEqual(code, -number, "not ended by the signal")
                self.assert_only_older_file()

    def test_sigpipe_from_kill_is_ignored(self):
        self.older_file()
        run = LongRun(self.folder, [*LONG_RUN, "--output", "net.edges"])
        self.assertTrue(run.wait_for_temporary_file())
        run.process.send_signal(signal.SIGPIPE)
        self.assertTrue(run.still_running_after(0.5), "SIGPIPE ended the run")
        code, _, _ = run.stop(signal.SIGTERM)
        self.assertEqual(code, 143)
        self.assert_only_older_file()

    def test_an_inherited_ignored_sigint_stays_ignored(self):
        run = LongRun(self.folder, LONG_RUN, ignored=(signal.SIGINT,))
        time.sleep(0.3)
        run.process.send_signal(signal.SIGINT)
        self.assertTrue(run.still_running_after(0.5), "SIGINT ended a run that inherited it ignored")
        code, _, _ = run.stop(signal.SIGTERM)
        self.assertEqual(code, 143)


if __name__ == "__main__":
    unittest.main()
