"""progress= reports the growth on the calling thread and can stop the call."""
import os
import pathlib
import subprocess
import sys
import threading
import time

import pytest
import rux

SOURCE = pathlib.Path(os.environ.get("RUX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
SHAPE = (200000, 10, 5)


class Stop(Exception):
    pass


@pytest.mark.parametrize("where", ["stream", "module", "thread"])
def test_reports_come_on_the_calling_thread_and_end_at_netsize(where):
    calls = []
    record = lambda done, total: calls.append((done, total, threading.get_ident()))
    expected = rux.Stream(9).generate(*SHAPE)
    stream = rux.Stream(9)
    caller = []

    def run():
        caller.append(threading.get_ident())
        if where == "module":
            rux.set_state((9, 1))
            caller.append(rux.generate(*SHAPE, progress=record))
        else:
            caller.append(stream.generate(*SHAPE, progress=record))

    start = time.perf_counter()
    if where == "thread":
        worker = threading.Thread(target=run)
        worker.start()
        worker.join()
    else:
        run()
    seconds = time.perf_counter() - start
    ident, net = caller
    assert net == expected
    assert len(calls) >= 3, calls  # the call takes a second or more
    done = [c[0] for c in calls]
    assert done == sorted(done) and done[-1] == SHAPE[0] and done[-2] < SHAPE[0]
    assert {c[1] for c in calls} == {SHAPE[0]} and {c[2] for c in calls} == {ident}
    # The reports during growth come at least 0.1 s apart by the call's own
    # clock, the first 0.1 s after the start, so no more of them fit in it.
    assert len(calls) - 1 <= seconds / 0.1, (len(calls), seconds)


@pytest.mark.parametrize("at_end", [False, True])
def test_raising_stops_the_call_and_keeps_the_stream(at_end):
    stream = rux.Stream(9, 4)

    def stop(done, total):
        if not at_end or done == total:
            raise Stop(done)

    with pytest.raises(Stop) as raised:
        stream.generate(*SHAPE, progress=stop)
    assert stream.state == (9, 4)
    assert (raised.value.args[0] == SHAPE[0]) == at_end
    rux.set_state((9, 4))
    with pytest.raises(Stop):
        rux.generate(*SHAPE, progress=stop)
    assert rux.get_state() == (9, 4)


def test_a_call_on_the_same_stream_inside_progress_raises():
    stream = rux.Stream(9)
    with pytest.raises(RuntimeError, match="in use by a call that this thread is making"):
        stream.generate(*SHAPE, progress=lambda done, total: stream.state)
    assert stream.state == (9, 1)


def test_progress_must_be_callable():
    with pytest.raises(TypeError, match="progress= takes a callable"):
        rux.generate(10, 2, 3, progress=5)


def test_tqdm_example(tmp_path):
    # A stand-in tqdm that records what the example tells it.
    (tmp_path / "tqdm.py").write_text(
        "class tqdm:\n"
        "    def __init__(self, total, unit):\n"
        "        self.total, self.n = total, 0\n"
        "    def update(self, k):\n"
        "        assert k >= 0\n"
        "        self.n += k\n"
        "    def __enter__(self):\n"
        "        return self\n"
        "    def __exit__(self, *error):\n"
        "        print('bar', self.n, 'of', self.total)\n")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(tmp_path), os.environ.get("PYTHONPATH", "")]))
    run = subprocess.run([sys.executable, str(SOURCE / "python" / "examples" / "progress_bar.py")],
                         capture_output=True, text=True, env=env, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == ["bar 200000 of 200000", str(rux.generate(200000, 10, 5, seed=1))]
