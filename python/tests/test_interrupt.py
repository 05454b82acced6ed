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
