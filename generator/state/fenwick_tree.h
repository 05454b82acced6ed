// Prefix sums over a growing sequence of integers (a Fenwick tree), with
// appends, point updates, prefix queries and descents in O(log n).
#pragma once

#include <cstdint>
#include <vector>

namespace rux {

class FenwickTree {
 public:
  int32_t Size() const { return static_cast<int32_t>(tree_.size()) - 1; }

  void PushBack(int64_t value) {
    const int32_t i = Size() + 1;
    tree_.push_back(value + PrefixSum(i - 1) - PrefixSum(i - (i & -i)));
  }

  // Adds delta to the value at 0-based position index.
  void Add(int32_t index, int64_t delta) {
    for (int32_t i = index + 1; i <= Size(); i += i & -i) tree_[i] += delta;
  }

  // Asks for the whole tree of a small world at once: a descent reads one
  // node per level, each chosen by the last, so in a tree out of cache its
  // misses would otherwise come one after another.
  void Prefetch() const {
    constexpr size_t kLine = 64 / sizeof(int64_t), kMostLines = 64;
    if (tree_.size() > kLine * kMostLines) return;
    for (size_t i = 0; i < tree_.size(); i += kLine) __builtin_prefetch(tree_.data() + i);
  }

  // Sum of the first count values.
  int64_t PrefixSum(int32_t count) const {
    int64_t sum = 0;
    for (int32_t i = count; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }

  // The smallest 0-based position k with value[0] + .. + value[k] >= target;
  // Size() when there is none. Values must be non-negative.
  int32_t LowerBound(int64_t target) const { return Descend(target, 0, 1); }

  // The same with every value v read as base - v (base >= every value).
  int32_t LowerBoundComplement(int64_t target, int64_t base) const { return Descend(target, base, -1); }

 private:
  int32_t Descend(int64_t target, int64_t base, int64_t sign) const {
    int32_t pos = 0;
    int64_t below = 0;  // sum of the first pos values as read
    for (int32_t step = HighestPowerOfTwo(Size()); step > 0; step >>= 1) {
      const int32_t next = pos + step;
      if (next > Size()) continue;
      // The node at next covers exactly step values when reached this way.
      const int64_t node = step * base + sign * tree_[next];
      if (below + node < target) {
        pos = next;
        below += node;
      }
    }
    return pos;
  }

  static int32_t HighestPowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p <= n / 2) p <<= 1;
    return n > 0 ? p : 0;
  }

  std::vector<int64_t> tree_{0};  // 1-based; tree_[0] unused
};

}  // namespace rux
