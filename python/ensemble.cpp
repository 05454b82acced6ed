/*
 * Checks the arguments, builds one stream per job, then either generates the networks one after
 * another in this process or maps the streams' generate method over a process pool. Both ways
 * start from the same list of streams and return the networks in job order.
 */
#include "ensemble.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "generation.h"
#include "seeds.h"
#include "shared_stream.h"
#include "thread_errors.h"

namespace py = pybind11;

namespace ruxpy {

py::list Ensemble(py::handle count, py::handle netsize, py::handle nlws, py::handle nplw, py::handle first,
                  py::handle processes, py::handle threadsArgument) {
  PrepareThreadForExceptions();
  const Shape shape = ShapeFromArguments(netsize, nlws, nplw);
  const int threads = ThreadsArgument(threadsArgument);
  const int64_t start = JobIndex(first);
  // The bound shrinks as start grows, so that start + jobs stays within kJobCount: with start =
  // 10, count may be at most kJobCount - 10.
  const int64_t jobs = IntegerIn(count, "count", 0, kJobCount - start);
  int64_t workers = 1;
  if (processes.is_none()) {
    const py::object cpus = py::module_::import("os").attr("cpu_count")();
    // A count of 0 gives 0 workers here, and the serial branch below then returns an empty list.
    workers = std::min<int64_t>(jobs, cpus.is_none() ? 1 : cpus.cast<int64_t>());
  } else {
    workers = IntegerIn(processes, "processes", 1, 4096);
  }

  py::list streams;
  for (int64_t i = start; i < start + jobs; ++i) streams.append(py::cast(std::make_unique<SharedStream>(JobState(i))));
  if (workers <= 1 || jobs <= 1) {
    py::list networks;
    for (py::handle stream : streams) networks.append(Generate(shape, stream.cast<SharedStream&>(), threads));
    return networks;
  }
  // Stream.generate by name with its arguments: a bound call that pickles,
  // so that every worker gets it with its job's stream.
  const py::object call = py::module_::import("operator").attr("methodcaller")(
      "generate", shape.NetSize, shape.NLWs, shape.NpLW, py::arg("threads") = threads);
  const py::object pool = py::module_::import("multiprocessing").attr("Pool")(workers);
  py::object networks;
  try {
    networks = pool.attr("map")(call, streams, py::arg("chunksize") = 1);
    pool.attr("close")();
  } catch (...) {
    // join() is allowed only after close() or terminate(); a failed map skips close(), so the
    // workers are ended first.
    pool.attr("terminate")();
    pool.attr("join")();
    throw;
  }
  pool.attr("join")();
  return networks;
}

}  // namespace ruxpy
