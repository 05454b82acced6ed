"""Time of a network from Python against the same call in C++, and of the
conversions. Prints figures, asserts nothing. Both sides run the generator
sequentially (threads=1) and report the calling thread's CPU time, which a
busy machine disturbs far less than the wall time (shown too).

    PYTHONPATH=build/python /usr/bin/python3 bench/python_benchmark.py build/bench/rux_generate_time
"""
import subprocess
import sys
import time

import rux

SHAPES = [(10**4, 10, 5), (10**4, 1, 5), (10**5, 1000, 3), (3 * 10**5, 1000, 3)]
ROUNDS = 3


def cpp_time(timer, shape):
    """Links, wall and CPU seconds: the better of two calls in a C++ process of
    its own (the first one also warms the heap, as earlier calls have in Python)."""
    run = subprocess.run([timer] + [str(v) for v in shape] + ["2"], capture_output=True, text=True, check=True)
    links, wall, cpu = run.stdout.split()
    return int(links), float(wall), float(cpu)


def python_time(shape):
    wall, cpu = time.perf_counter(), time.thread_time()
    net = rux.generate(*shape, stream=rux.Stream(), threads=1)
    return net, time.perf_counter() - wall, time.thread_time() - cpu


def best_of(call):
    best = float("inf")
    for _ in range(ROUNDS):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def main(timer):
    print("%-9s %-9s %9s %9s %9s %7s %9s %9s %9s %9s %10s" % (
        "NetSize", "NLWs,NpLW", "links", "C++ cpu", "Py cpu", "ratio", "C++ wall", "Py wall", ".edges us",
        "scipy s", "networkx s"))
    for shape in SHAPES:
        # C++ and Python rounds alternate, so that a busy machine slows both alike.
        cpp_wall = cpp_cpu = py_wall = py_cpu = float("inf")
        for _ in range(ROUNDS):
            links, wall, cpu = cpp_time(timer, shape)
            cpp_wall, cpp_cpu = min(cpp_wall, wall), min(cpp_cpu, cpu)
            for _ in range(2):
                net, wall, cpu = python_time(shape)
                py_wall, py_cpu = min(py_wall, wall), min(py_cpu, cpu)
            if net.number_of_edges() != links:
                raise SystemExit("the module and the library made different networks")
        edges = best_of(lambda: net.edges)
        scipy = best_of(net.to_scipy)
        networkx = best_of(net.to_networkx) if shape[0] <= 10**5 else float("nan")
        print("%-9d %-9s %9d %9.3f %9.3f %7.3f %9.3f %9.3f %9.1f %9.3f %10.2f" % (
            shape[0], "%d,%d" % shape[1:], links, cpp_cpu, py_cpu, py_cpu / cpp_cpu, cpp_wall, py_wall,
            edges * 1e6, scipy, networkx))
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench/rux_generate_time")
