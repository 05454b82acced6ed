// Prefix sums over a growing sequence of non-negative integers, as a tree of
// 16 children per node: level 0 holds the values, each entry of level L + 1
// the sum of 16 consecutive entries of level L, and the top level at most 16
// entries. A descent reads one group of 16 sums (two cache lines) per level,
// 5 levels for 10^5 values where a binary tree reads 17 nodes one after
// another; an update writes one entry per level. The sums are exact integers,
// so every prefix and every descent gives what a plain running total gives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace rux {

class SumTree {
 public:
  int32_t Size() const { return static_cast<int32_t>(levels_[0].size()); }

  void PushBack(int64_t value) {
    const size_t index = levels_[0].size();
    levels_[0].push_back(value);
    for (size_t L = 1; L < levels_.size(); ++L) {
      const size_t group = index >> (kBits * L);
      if (group == levels_[L].size())
        levels_[L].push_back(value);
      else
        levels_[L][group] += value;
    }
    // A top level of more than 16 entries gets a level of group sums above it.
    if (levels_.back().size() > kFanOut) {
      const std::vector<int64_t>& top = levels_.back();
      std::vector<int64_t> above((top.size() + kFanOut - 1) / kFanOut, 0);
      for (size_t i = 0; i < top.size(); ++i) above[i / kFanOut] += top[i];
      levels_.push_back(std::move(above));
    }
  }

  // Adds delta to the value at 0-based position index.
  void Add(int32_t index, int64_t delta) {
    for (size_t L = 0; L < levels_.size(); ++L) levels_[L][static_cast<size_t>(index) >> (kBits * L)] += delta;
  }

  // Asks for the levels above the values, which every descent reads, when
  // they are small enough to be worth it: a descent's reads of one level
  // depend on the level above, so out of cache they would come one by one.
  void Prefetch() const {
    constexpr size_t kLine = 64 / sizeof(int64_t), kMostLines = 64;
    for (size_t L = levels_.size(); L-- > 1;) {
      const std::vector<int64_t>& level = levels_[L];
      if (level.size() > kLine * kMostLines) return;
      for (size_t i = 0; i < level.size(); i += kLine) __builtin_prefetch(level.data() + i);
    }
  }

  // Sum of the first count values.
  int64_t PrefixSum(int32_t count) const {
    int64_t sum = 0;
    size_t end = static_cast<size_t>(count);
    for (size_t L = 0; L < levels_.size(); ++L) {
      // Level L adds its entries from the start of end's group up to end;
      // the groups before are the entries of the next level up. The top
      // level adds all its entries before end.
      const size_t start = L + 1 < levels_.size() ? end & ~(kFanOut - 1) : 0;
      const int64_t* level = levels_[L].data();
      for (size_t i = start; i < end; ++i) sum += level[i];
      end >>= kBits;
    }
    return sum;
  }

  // The smallest 0-based position k with value[0] + .. + value[k] >= target;
  // Size() when there is none. Values must be non-negative. below, when
  // given, receives value[0] + .. + value[k - 1].
  int32_t LowerBound(int64_t target, int64_t* below = nullptr) const { return Descend(target, 0, 1, below); }

  // The same with every value v read as base - v (base >= every value);
  // below receives the sum of the values as read.
  int32_t LowerBoundComplement(int64_t target, int64_t base, int64_t* below = nullptr) const {
    return Descend(target, base, -1, below);
  }

 private:
  static constexpr size_t kBits = 4;
  static constexpr size_t kFanOut = size_t{1} << kBits;

  int32_t Descend(int64_t target, int64_t base, int64_t sign, int64_t* belowOut) const {
    const size_t n = levels_[0].size();
    int64_t below = 0;  // sum of the values before the group at hand, as read
    size_t group = 0;   // index of the group at hand within the current level
    for (size_t L = levels_.size(); L-- > 0;) {
      const std::vector<int64_t>& level = levels_[L];
      const size_t span = size_t{1} << (kBits * L);  // values under one entry of level L
      const size_t from = L + 1 < levels_.size() ? group * kFanOut : 0;
      const size_t to = L + 1 < levels_.size() ? std::min(from + kFanOut, level.size()) : level.size();
      size_t i = from;
      for (; i < to; ++i) {
        // The last entry of a level may cover fewer than span values.
        const size_t covered = std::min(span, n - i * span);
        const int64_t entry = static_cast<int64_t>(covered) * base + sign * level[i];
        if (below + entry >= target) break;
        below += entry;
      }
      if (i == to) {
        if (belowOut != nullptr) *belowOut = below;
        return L + 1 < levels_.size() ? static_cast<int32_t>(std::min(to * span, n)) : static_cast<int32_t>(n);
      }
      group = i;
    }
    if (belowOut != nullptr) *belowOut = below;
    return static_cast<int32_t>(group);
  }

  std::vector<std::vector<int64_t>> levels_{1};
};

}  // namespace rux
