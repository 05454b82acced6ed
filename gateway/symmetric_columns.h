// The compressed sparse columns of a network's symmetric 0/1 adjacency matrix,
// built in place from its sorted link list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <rux/rux.h>

namespace rux_gateway {

// links: sorted by Low, then High, each Low < High. jc has n + 1 entries, ir
// and pr 2 * links.size(). Column j lists the rows of j's neighbours in
// ascending order, each with the value 1.
template <typename Index>
void FillSymmetricColumns(const std::vector<rux::Link>& links, size_t n, Index* jc, Index* ir, double* pr) {
  std::fill(jc, jc + n + 1, Index{0});
  for (const rux::Link& link : links) {
    ++jc[link.Low + 1];
    ++jc[link.High + 1];
  }
  for (size_t j = 0; j < n; ++j) jc[j + 1] += jc[j];
  // jc[j] serves as column j's write position. In link order a column first
  // receives its lower neighbours (the links that end at it, by ascending
  // Low), then its higher ones (the links that start at it, by ascending
  // High), so every column comes out sorted.
  for (const rux::Link& link : links) {
    ir[jc[link.High]++] = static_cast<Index>(link.Low);
    ir[jc[link.Low]++] = static_cast<Index>(link.High);
  }
  // Each write position now stands where the next column starts.
  for (size_t j = n; j > 0; --j) jc[j] = jc[j - 1];
  jc[0] = 0;
  std::fill(pr, pr + 2 * links.size(), 1.0);
}

}  // namespace rux_gateway
