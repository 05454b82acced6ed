/*
 * Adds a stats method to the Python Network class. It counts the figures with the GIL released,
 * then takes the GIL back and turns the result into a dict. An interruption is carried out of the
 * unlocked section as a flag, because Python errors may be examined and raised only with the GIL
 * held.
 */
#include "network_stats.h"

#include <pybind11/numpy.h>

#include <rux/rux.h>
#include <rux/statistics.h>

#include "gil.h"
#include "instances.h"
#include "signal_stop.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

constexpr char kStatsDoc[] = R"(stats(self, /)
--

A dict of figures.

The network's statistics, computed by the same library as the command-line
tool's ``--stats`` and Octave's and MATLAB's ``ruxstats``, under the keys of
``rux ... --stats-format json``:

- ``nodes``, ``links``, ``worlds``;
- ``mean_degree``, ``min_degree``, ``max_degree``, ``degree_counts`` (an int64
  array: ``degree_counts[d]`` nodes have degree d, for d = 0 .. max_degree),
  ``isolated_nodes``;
- ``components`` (each isolated node one of its own), ``giant_component_nodes``;
- ``triangles``, ``connected_triples``, ``global_clustering``
  (3 x triangles / connected triples, networkx.transitivity),
  ``average_clustering`` (the mean local clustering over all nodes, those of
  degree below 2 counting 0, networkx.average_clustering);
- ``degree_assortativity`` (networkx.degree_assortativity_coefficient);
- ``world_nodes``, ``world_internal_links`` (int64 arrays by world),
  ``inter_world_links``, ``world_modularity`` (the modularity of the partition
  into worlds, networkx.community.modularity).

Figures that are undefined (the assortativity of a network whose links all
join nodes of equal degrees, the modularity of a network without links) are
NaN. The GIL is released while the figures are counted; Ctrl-C stops the
count with KeyboardInterrupt.)";

// Names and order of the keys come from the library's list of figures, so a figure of an existing
// kind needs no change here.
py::dict StatsDict(const rux::NetworkStatistics& s) {
  py::dict figures;
  for (const rux::StatisticsFigure& figure : rux::StatisticsFigures(s)) {
    switch (figure.Type) {
      case rux::StatisticsFigure::Kind::Count: figures[figure.Name] = py::int_(figure.Count); break;
      case rux::StatisticsFigure::Kind::Real: figures[figure.Name] = py::float_(figure.Real); break;
      case rux::StatisticsFigure::Kind::Counts:
        // With no base object given, the array copies the counts; it has to, since they belong to
        // a statistics value that ends with the call to Stats.
        figures[figure.Name] = py::array_t<int64_t>(static_cast<py::ssize_t>(figure.Counts->size()), figure.Counts->data());
        break;
    }
  }
  return figures;
}

py::dict Stats(py::handle self) {
  const rux::Network& net = Initialised<rux::Network>(self, "rux.Network");
  const rux::StopQuery stop = SignalStopQuery();
  rux::NetworkStatistics statistics;
  bool interrupted = false;
  {
    // The inner block sets how long the GIL is away: the destructor takes it back before
    // interrupted is read. No Python object may be touched inside.
    GilReleased released;
    try {
      statistics = rux::ComputeStatistics(net, stop);
    } catch (const rux::Interrupted&) {
      interrupted = true;
    }
  }
  if (interrupted) {
    // The signal handler's exception, normally KeyboardInterrupt, is pending.
    if (PyErr_Occurred()) throw py::error_already_set();
    // Covers a stop with no Python error pending, since throwing error_already_set requires one.
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  return StatsDict(statistics);
}

}  // namespace

// Extends the class already stored in the module, so Network must be registered before this runs;
// otherwise the attribute lookup throws. The cast itself does not check the type.
void RegisterNetworkStats(py::module_& m) {
  auto network = py::reinterpret_borrow<py::class_<rux::Network>>(m.attr("Network"));
  network.def("stats", &Stats, kStatsDoc);
}

}  // namespace ruxpy
