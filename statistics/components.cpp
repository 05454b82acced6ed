#include "components.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rux_statistics {
namespace {

// Union-find with path halving and union by size: no neighbour lists needed,
// one pass over the links.
struct DisjointSets {
  std::vector<int32_t> Parent;
  std::vector<int32_t> Size;

  explicit DisjointSets(size_t n) : Parent(n), Size(n, 1) {
    for (size_t v = 0; v < n; ++v) Parent[v] = static_cast<int32_t>(v);
  }
  int32_t Root(int32_t v) {
    while (Parent[v] != v) {
      Parent[v] = Parent[Parent[v]];
      v = Parent[v];
    }
    return v;
  }
  // Returns true when a and b were in different sets.
  bool Join(int32_t a, int32_t b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return false;
    if (Size[a] < Size[b]) std::swap(a, b);
    Parent[b] = a;
    Size[a] += Size[b];
    return true;
  }
};

}  // namespace

ComponentCounts CountComponents(const rux::Network& net) {
  const size_t n = static_cast<size_t>(net.NetSize);
  DisjointSets sets(n);
  ComponentCounts counts;
  counts.Components = static_cast<int64_t>(n);
  for (const rux::Link& link : net.Links)
    if (sets.Join(link.Low, link.High)) --counts.Components;
  for (size_t v = 0; v < n; ++v)
    if (sets.Parent[v] == static_cast<int32_t>(v)) counts.LargestNodes = std::max<int64_t>(counts.LargestNodes, sets.Size[v]);
  return counts;
}

}  // namespace rux_statistics
