/*
 * Cuts a Network's sorted links into runs of equal Low, passing each through one scratch vector
 * that the next row overwrites.
 */
#include "link_source.h"

namespace rux_output {

void NetworkLinks::ForEachRow(const RowVisitor& row) const {
  std::vector<int32_t> highs;
  const std::vector<rux::Link>& links = net_.Links;
  for (size_t first = 0; first < links.size();) {
    const int32_t low = links[first].Low;
    highs.clear();
    size_t k = first;
    for (; k < links.size() && links[k].Low == low; ++k) highs.push_back(links[k].High);
    row(low, highs.data(), highs.size());
    first = k;
  }
}

}  // namespace rux_output
