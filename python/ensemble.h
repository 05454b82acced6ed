// Many networks at once: the jobs of the ensemble recipe, in a process pool.
#pragma once

#include <pybind11/pybind11.h>

namespace ruxpy {

// The networks of jobs first .. first + count - 1 (JobState), made by
// multiprocessing.Pool(processes) workers, or in this process when processes
// is 1; processes None takes min(count, os.cpu_count()). threads goes to each
// call. Checks every argument before it starts a process.
pybind11::list Ensemble(pybind11::handle count, pybind11::handle netsize, pybind11::handle nlws,
                        pybind11::handle nplw, pybind11::handle first, pybind11::handle processes,
                        pybind11::handle threads);

}  // namespace ruxpy
