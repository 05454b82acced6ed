"""Time of a network from Python against the same call in C++, and of the
conversions. Prints figures, asserts nothing.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_benchmark.py build/bench/rux_generate_time
"""
import subprocess
import sys
import time

import rux

SHAPES = [(10**4, 10, 5), (10**4, 1, 5), (10**5, 1000, 3), (3 * 10**5, 1000, 3)]
REPEATS = 3


def cpp_time(timer, shape):
    """Links and the better wall time of two calls in a C++ process of its own
    (the first one also warms the process's heap, as earlier calls have in Python)."""
    run = subprocess.run([timer] + [str(v) for v in shape] + ["2"], capture_output=True, text=True, check=True)
    links, seconds = run.stdout.split()
    return int(links), float(seconds)


def best_of(call):
    best = None
    for _ in range(REPEATS):
        start = time.perf_counter()
        result = call()
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
    return best, result


def main(timer):
    print("%-9s %-9s %9s %9s %9s %7s %9s %9s %11s" % ("NetSize", "NLWs,NpLW", "links", "C++ s", "Python s",
                                                   "ratio", ".edges us", "scipy s", "networkx s"))
    for netsize, nlws, nplw in SHAPES:
        # C++ and Python rounds alternate, so that a busy machine slows both alike.
        cpp_seconds = py_seconds = float("inf")
        for _ in range(REPEATS):
            links, seconds = cpp_time(timer, (netsize, nlws, nplw))
            cpp_seconds = min(cpp_seconds, seconds)
            for _ in range(2):
                start = time.perf_counter()
                net = rux.generate(netsize, nlws, nplw, stream=rux.Stream())
                py_seconds = min(py_seconds, time.perf_counter() - start)
            if net.number_of_edges() != links:
                raise SystemExit("the module and the library made different networks")
        edges_seconds, _ = best_of(lambda: net.edges)
        scipy_seconds, _ = best_of(net.to_scipy)
        nx_seconds, _ = best_of(net.to_networkx) if netsize <= 10**5 else (float("nan"), None)
        print("%-9d %-9s %9d %9.3f %9.3f %7.3f %9.1f %9.3f %11.2f" % (
            netsize, "%d,%d" % (nlws, nplw), links, cpp_seconds, py_seconds, py_seconds / cpp_seconds,
            edges_seconds * 1e6, scipy_seconds, nx_seconds))
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench/rux_generate_time")
