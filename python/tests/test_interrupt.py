"""Ctrl-C stops a long call: KeyboardInterrupt, the stream unchanged."""
import textwrap

import pytest

from conftest import run_python

CODE = textwrap.dedent("""
    import signal, threading, time
    import rux
    stream = rux.Stream(seed=4321, rand_state=8765)
    sent = []
    def interrupt():
        time.sleep(0.5)
        sent.append(time.perf_counter())
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)
    threading.Thread(target=interrupt, daemon=True).start()
    start = time.perf_counter()
    try:
        {generate}(10**6, 10, 5)  # tens of minutes if not stopped
    except KeyboardInterrupt:
        end = time.perf_counter()
        print("stopped %.3f s after the signal, %.3f s into the call" % (end - sent[0], end - start))
    print({state})
    print({generate}(30, 3, 4).number_of_edges())  # the stream works after the stop
""")

CASES = {
    "module": ("rux.generate", "rux.get_state()", (10000000, 1)),
    "stream": ("stream.generate", "stream.state", (4321, 8765)),
}


@pytest.mark.parametrize("kind", sorted(CASES))
def test_ctrl_c_stops_a_long_call(kind):
    generate, state, expected_state = CASES[kind]
    run = run_python(CODE.format(generate=generate, state=state), timeout=60)
    assert run.returncode == 0, run.stdout + run.stderr
    stopped, state_line, edges = run.stdout.splitlines()
    assert stopped.startswith("stopped "), stopped
    words = stopped.split()
    assert float(words[1]) < 2.0 and float(words[6]) > 0.4, stopped  # stopped inside the call, soon
    assert state_line == str(expected_state)
    assert int(edges) > 0


HANDLER_CODE = textwrap.dedent("""
    import os, signal, threading, time
    import rux
    calls = []
    def handler(signum, frame):
        calls.append(time.perf_counter())
        {action}
    signal.signal(signal.SIGUSR1, handler)
    def send():
        time.sleep(0.3)
        signal.pthread_kill(threading.main_thread().ident, signal.SIGUSR1)
    threading.Thread(target=send, daemon=True).start()
    try:
        net = rux.generate(60000, 10, 5)
        ended = time.perf_counter()
        print("finished", net.edges.tobytes() == rux.generate(60000, 10, 5, stream=rux.Stream()).edges.tobytes())
    except RuntimeError as error:
        ended = time.perf_counter()
        print("RuntimeError", error)
    print(len(calls), calls[0] < ended, rux.get_state())
""")


@pytest.mark.parametrize("action,outcome", [
    ("pass", "finished True"),                      # a handler that returns leaves the call to finish
    ("rux.get_state()", "RuntimeError this stream is in use by a call that this thread is making"),
])
def test_signal_handlers_during_a_call(action, outcome):
    run = run_python(HANDLER_CODE.format(action=action), timeout=60)
    assert run.returncode == 0, run.stdout + run.stderr
    result, after = run.stdout.splitlines()
    assert result == outcome
    count, during, state = after.split(" ", 2)
    assert count == "1" and during == "True"  # the handler ran inside the call
    if outcome.startswith("RuntimeError"):
        assert state == "(10000000, 1)"
