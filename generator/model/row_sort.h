// Sorting one row of a finished network: a node's neighbours above it, in
// ascending order. The lists hold the links in the order they were made, so
// the rows of the busy nodes (a hundred entries and more at 10^6 nodes in
// worlds of a hundred) come out close to random, and sorting them is most of
// the time it takes the links to leave the state. A comparison sort that
// branches on each comparison mispredicts about every other one on such rows;
// this one partitions without a branch on the data, and leaves short runs to
// an insertion sort.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

namespace rux {

inline void InsertionSortRow(int32_t* a, int64_t n) {
  for (int64_t i = 1; i < n; ++i) {
    const int32_t v = a[i];
    int64_t j = i;
    for (; j > 0 && a[j - 1] > v; --j) a[j] = a[j - 1];
    a[j] = v;
  }
}

// Sorts a[0, n) in ascending order (any values; equal ones need not keep
// their order, which no row has anyway: a node's neighbours are distinct).
// Median-of-three quicksort halves most rows at each level; a part still
// longer than a short run after depth levels goes to std::sort, so that no
// row costs more than n log n.
inline void SortRow(int32_t* a, int64_t n, int depth) {
  constexpr int64_t kShortRun = 16;
  while (n > kShortRun) {
    if (depth-- == 0) {
      std::sort(a, a + n);
      return;
    }
    // The median of the first, middle and last entries becomes the pivot, at
    // the end of the row.
    const int64_t mid = n / 2;
    if (a[mid] < a[0]) std::swap(a[mid], a[0]);
    if (a[n - 1] < a[mid]) std::swap(a[n - 1], a[mid]);
    if (a[mid] < a[0]) std::swap(a[mid], a[0]);
    std::swap(a[mid], a[n - 1]);
    const int32_t pivot = a[n - 1];
    // a[0, below) < pivot <= a[below, j): every entry is swapped into place
    // and the boundary moves by the comparison's result, without a branch.
    int64_t below = 0;
    for (int64_t j = 0; j < n - 1; ++j) {
      const int32_t v = a[j];
      a[j] = a[below];
      a[below] = v;
      below += v < pivot;
    }
    std::swap(a[below], a[n - 1]);
    // The shorter side is sorted by a call of its own, the longer one by
    // this loop, so the calls nest at most log2(n) deep.
    const int64_t left = below, right = n - 1 - below;
    if (left < right) {
      SortRow(a, left, depth);
      a += below + 1;
      n = right;
    } else {
      SortRow(a + below + 1, right, depth);
      n = left;
    }
  }
  InsertionSortRow(a, n);
}

// The depth allowed is twice the levels of even splits.
inline void SortRow(int32_t* a, int64_t n) {
  int depth = 0;
  for (int64_t m = n; m > 1; m >>= 1) depth += 2;
  SortRow(a, n, depth);
}

}  // namespace rux
