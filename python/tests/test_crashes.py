"""Cases that once crashed or hung the interpreter, each in a fresh
interpreter with a timeout: they must end, with the output shown."""
import textwrap

import pytest

from conftest import run_python

# The first NumPy use of the process made by two threads at once.
FIRST_NUMPY_USE = """
import threading, rux
nets = [rux.generate(30, 2, 3, seed=i) for i in range(2)]
workers = [threading.Thread(target=lambda net=net: net.edges) for net in nets]
for w in workers: w.start()
for w in workers: w.join()
print("ok")
"""

# A child forked while another thread is inside a call on the module-level
# stream inherits that stream taken; it must still be able to draw from it.
FORK_DURING_A_CALL = """
import os, threading, time, rux
stream = rux.Stream(5)
def long_calls():
    for _ in range(50):
        rux.generate(30000, 10, 5, threads=1)
        stream.generate(30000, 10, 5, threads=1)
threading.Thread(target=long_calls, daemon=True).start()
time.sleep(0.3)
pid = os.fork()
if pid == 0:
    state = rux.get_state()
    net, other = rux.generate(30, 3, 4), stream.generate(30, 3, 4)
    os._exit(0 if net.number_of_nodes() == 30 and rux.get_state() != state else 3)
_, status = os.waitpid(pid, 0)
print("child", os.waitstatus_to_exitcode(status))
"""

# Ctrl-C while this thread waits for a stream that another thread's call holds.
CTRL_C_WHILE_WAITING = """
import signal, threading, time, rux
stream = rux.Stream(3)
busy = threading.Event()
def holder():
    busy.set()
    {held}.generate(10**6, 10, 5, threads=1)   # a minute or more
threading.Thread(target=holder, daemon=True).start()
busy.wait(); time.sleep(0.3)
threading.Timer(0.3, lambda: signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)).start()
start = time.perf_counter()
try:
    {wait}
    print("not interrupted")
except KeyboardInterrupt:
    print("interrupted", time.perf_counter() - start < 20)  # not at the end of the other call
"""

# Tight address space: the first C++ exception of a thread needs memory for
# the thread's exception data, which is no longer there.
OUT_OF_MEMORY = """
import resource, threading, rux
def vmsize():
    return next(int(l.split()[1]) * 1024 for l in open("/proc/self/status") if l.startswith("VmSize"))
net = rux.generate(10**6, 10**5, 5, seed=1, threads=1) if {convert} else None
if {convert}:
    import networkx
outcome = []
def call():
    try:
        if {convert}:
            net.to_networkx()
        else:
            rux.Stream(77, 1).generate(10**6, 10**5, 5, threads=1)
        outcome.append("no error")
    except MemoryError:
        outcome.append("MemoryError")
thread = threading.Thread(target=call) if {on_thread} else None
limit = vmsize() + {megabytes} * 2**20
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
if thread:
    thread.start(); thread.join()
else:
    call()
print(outcome[0], rux.get_state() == rux.LOAD_STATE)
"""

# The interpreter exits while daemon threads are inside calls or wait for a
# stream: Python ends such a thread when it takes the GIL back.
EXIT_DURING_CALLS = """
import threading, time, rux
stream = rux.Stream(5)
def short_calls():
    while True:
        rux.generate(20000, 10, 5, threads=1)
        stream.generate(20000, 10, 5, threads=1)
def long_call():
    stream.generate(10**6, 10, 5, threads=1)
for target in (long_call, short_calls, short_calls, lambda: stream.state):
    threading.Thread(target=target, daemon=True).start()
time.sleep({delay})
print("exit")
"""

CASES = {
    "first numpy use on two threads": (FIRST_NUMPY_USE, "ok"),
    "fork during a call": (FORK_DURING_A_CALL, "child 0"),
    "pickle protocols 0 and 1": (
        "import pickle, rux\n"
        "for obj in (rux.Stream(5, 6), rux.generate(30, 2, 3, seed=1)):\n"
        "    for protocol in (0, 1):\n"
        "        assert pickle.loads(pickle.dumps(obj, protocol=protocol)) == obj\n"
        "print('ok')\n", "ok"),
    "objects made by __new__": (
        "import rux\n"
        "calls = [lambda: rux.Network.__new__(rux.Network).degrees(),\n"
        "         lambda: rux.Network.__new__(rux.Network).edges,\n"
        "         lambda: rux.Stream.__new__(rux.Stream).generate(10, 2, 3),\n"
        "         lambda: rux.generate(10, 2, 3, stream=rux.Stream.__new__(rux.Stream))]\n"
        "for call in calls:\n"
        "    try:\n"
        "        call()\n"
        "    except TypeError as error:\n"
        "        print(error)\n",
        "\n".join(["this rux.Network holds nothing: it was made by __new__ or by a pickle without its state"] * 2 +
                  ["this rux.Stream holds nothing: it was made by __new__ or by a pickle without its state"] * 2)),
    "ctrl-c waiting for the module stream": (
        CTRL_C_WHILE_WAITING.format(held="rux", wait="rux.get_state()"), "interrupted True"),
    "ctrl-c waiting for a stream": (CTRL_C_WHILE_WAITING.format(held="stream", wait="stream.generate(10, 2, 3)"),
                                    "interrupted True"),
    "ctrl-c waiting for a stream's state": (CTRL_C_WHILE_WAITING.format(held="stream", wait="stream.state"),
                                            "interrupted True"),
    "out of memory on the main thread": (OUT_OF_MEMORY.format(convert=False, on_thread=False, megabytes=75),
                                         "MemoryError True"),
    "out of memory on another thread": (OUT_OF_MEMORY.format(convert=False, on_thread=True, megabytes=75),
                                        "MemoryError True"),
    "out of memory converting on another thread": (OUT_OF_MEMORY.format(convert=True, on_thread=True, megabytes=100),
                                                    "MemoryError True"),
}
# Every method and property of an object made by __new__ raises, whichever
# front end added it (the calls need plausible arguments to get that far).
EVERY_METHOD_OF_AN_EMPTY_OBJECT = """
import io, rux
arguments = {"write": (io.BytesIO(),), "generate": (10, 2, 3), "__eq__": (None,)}
results = set()
for cls in (rux.Network, rux.Stream):
    empty = cls.__new__(cls)
    for name in sorted(vars(cls)):
        if name.startswith("_") and name not in ("__len__", "__repr__", "__eq__", "__hash__", "__reduce__"):
            continue
        attribute = vars(cls)[name]
        if attribute is None or name == "job":  # Stream.__hash__ is None; job is a static method
            continue
        try:
            value = getattr(empty, name)
            if callable(value):
                value(*arguments.get(name, ()))
            results.add(name + " did not raise")
        except TypeError as error:
            results.add("ok" if "holds nothing" in str(error) else name + ": " + str(error))
print(sorted(results))
"""
CASES["every method of an object made by __new__"] = (EVERY_METHOD_OF_AN_EMPTY_OBJECT, "['ok']")
CASES.update({"exit during calls %d" % i: (EXIT_DURING_CALLS.format(delay=0.3 + 0.05 * i), "exit") for i in range(4)})


@pytest.mark.parametrize("name", sorted(CASES))
def test_ends_cleanly(name):
    code, expected = CASES[name]
    # Generous: some cases grow a network of 10^6 nodes first, which takes a
    # minute or more on a busy machine; a hang still ends the test.
    run = run_python(textwrap.dedent(code), timeout=300)
    assert run.returncode == 0, run.stdout + run.stderr
    assert run.stdout.strip() == expected, run.stderr

