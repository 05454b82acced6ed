// The neighbour lists of a generated network in compressed form, built from
// its sorted link list: offsets[i] .. offsets[i + 1] - 1 index node i's list
// in neighbours. They are the columns of the MEX gateway's sparse matrix, the
// rows of Python's CSR matrix and the lists the statistics walk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <rux/rux.h>

namespace rux_output {

// Both ends of every link: offsets has n + 1 entries, neighbours
// 2 * links.size(). links must be sorted by Low, then High, each
// Low < High < n, as the generator makes them; node i's neighbours then come
// out in ascending order.
template <typename Offset, typename Index>
void FillNeighbourLists(const std::vector<rux::Link>& links, size_t n, Offset* offsets, Index* neighbours) {
  std::fill(offsets, offsets + n + 1, Offset{0});
  for (const rux::Link& link : links) {
    ++offsets[static_cast<size_t>(link.Low) + 1];
    ++offsets[static_cast<size_t>(link.High) + 1];
  }
  for (size_t i = 0; i < n; ++i) offsets[i + 1] += offsets[i];
  // offsets[i] serves as node i's write position. In link order a node first
  // receives its lower neighbours (the links that end at it, by ascending
  // Low), then its higher ones (the links that start at it, by ascending
  // High), so every list comes out sorted.
  for (const rux::Link& link : links) {
    neighbours[offsets[link.High]++] = static_cast<Index>(link.Low);
    neighbours[offsets[link.Low]++] = static_cast<Index>(link.High);
  }
  // Each write position now stands where the next list starts.
  for (size_t i = n; i > 0; --i) offsets[i] = offsets[i - 1];
  offsets[0] = 0;
}

// Each link once, in the list of the end that from(link) names; the other end
// is the entry. offsets has n + 1 entries, neighbours links.size(). Within a
// list the entries keep the links' order.
template <typename Offset, typename Index, typename FromEnd>
void FillDirectedLists(const std::vector<rux::Link>& links, size_t n, FromEnd from, Offset* offsets,
                       Index* neighbours) {
  std::fill(offsets, offsets + n + 1, Offset{0});
  for (const rux::Link& link : links) ++offsets[static_cast<size_t>(from(link)) + 1];
  for (size_t i = 0; i < n; ++i) offsets[i + 1] += offsets[i];
  for (const rux::Link& link : links) {
    const int32_t start = from(link);
    neighbours[offsets[static_cast<size_t>(start)]++] = static_cast<Index>(start == link.Low ? link.High : link.Low);
  }
  for (size_t i = n; i > 0; --i) offsets[i] = offsets[i - 1];
  offsets[0] = 0;
}

}  // namespace rux_output
