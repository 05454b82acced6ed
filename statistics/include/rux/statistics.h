// Summary figures of a network and of its local worlds: the one set of
// statistics that every front end of rux reports (the command-line tool's
// --stats, Python's Network.stats(), Octave's and MATLAB's ruxstats).
#pragma once

#include <cstdint>
#include <vector>

#include <rux/rux.h>

namespace rux {

struct NetworkStatistics {
  int64_t Nodes = 0;
  int64_t Links = 0;
  int64_t Worlds = 0;

  double MeanDegree = 0.0;  // 2 * Links / Nodes, 0 without nodes
  int64_t MinDegree = 0;
  int64_t MaxDegree = 0;
  // DegreeCounts[d]: nodes of degree d, for d = 0 .. MaxDegree.
  std::vector<int64_t> DegreeCounts;
  int64_t IsolatedNodes = 0;  // degree 0

  // Connected components, each isolated node one of its own, and the number
  // of nodes of the largest.
  int64_t Components = 0;
  int64_t GiantComponentNodes = 0;

  uint64_t Triangles = 0;
  uint64_t ConnectedTriples = 0;  // paths of two links: the sum over nodes of d(d-1)/2
  // 3 * Triangles / ConnectedTriples; 0 without triples.
  double GlobalClustering = 0.0;
  // The mean over all nodes of the local clustering (links among a node's
  // neighbours / d(d-1)/2), nodes of degree below 2 counting as 0.
  double AverageClustering = 0.0;
  // Pearson correlation of the degrees at the two ends of the links; NaN
  // when it is undefined (no links, or every link joins nodes of the same
  // degrees, as in a regular network).
  double DegreeAssortativity = 0.0;

  // Per world, by world index: members, and links with both ends inside.
  std::vector<int64_t> WorldNodes;
  std::vector<int64_t> WorldInternalLinks;
  int64_t InterWorldLinks = 0;  // links whose ends lie in different worlds
  // Newman's modularity of the partition into worlds:
  // the sum over worlds of internal links / Links - (degree total / (2 Links))^2;
  // NaN without links.
  double WorldModularity = 0.0;
};

// One figure of NetworkStatistics under the name every front end gives it
// (the keys of the tool's JSON, of Python's dict, the fields of ruxstats'
// struct), in the order they are listed.
struct StatisticsFigure {
  enum class Kind { Count, Real, Counts };
  const char* Name;
  Kind Type;
  int64_t Count = 0;                           // Kind::Count
  double Real = 0.0;                           // Kind::Real; NaN where undefined
  const std::vector<int64_t>* Counts = nullptr;  // Kind::Counts; points into the statistics
};

// Every figure of s, by name; the result points into s.
std::vector<StatisticsFigure> StatisticsFigures(const NetworkStatistics& s);

// net.Links must be distinct with Low < High < NetSize and net.NodeWorld must
// hold a world in 0 .. WorldCount - 1 for every node, as the generator makes
// them. stopRequested, when given, is asked now and then on the calling
// thread; a true answer ends the count with rux::Interrupted. Throws
// std::bad_alloc when memory runs out.
NetworkStatistics ComputeStatistics(const Network& net, const StopQuery& stopRequested = {});

}  // namespace rux
