// Prefix sums over a growing sequence of non-negative integers below 2^31, as
// a tree of 16 children per node: level 0 holds the values (32 bits each, one
// group of 16 in one cache line), each entry of level L + 1 the sum of 16
// consecutive entries of level L (64 bits, a group in two lines), and the top
// level at most 16 entries. A descent reads one group per level, 5 levels for
// 10^5 values where a binary tree reads 17 nodes one after another, and tests
// a group's entries without a branch per entry; an update writes one entry
// per level. The sums are exact integers, so every prefix and every descent
// gives what a plain running total gives.
//
// SumsAbove is the levels above values that live elsewhere (a world's
// MemberDegrees: the array an update changes anyway is then the one a descent
// reads); SumTree holds its values itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "state/large_blocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rux {

// Storage that starts on a cache line, so that a group of level 0 is one line
// and a group of the levels above two.
template <typename T>
struct LineAlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlign{64};
  LineAlignedAllocator() = default;
  template <typename U>
  LineAlignedAllocator(const LineAlignedAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kAlign); }
  template <typename U>
  bool operator==(const LineAlignedAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const LineAlignedAllocator<U>&) const { return false; }
};

// Values as a tree reads them: 32-bit, starting on a cache line (from 2 MB
// on, in huge pages where the system gives them).
using TreeValues = std::vector<int32_t, LargeBlockAllocator<int32_t, 64>>;

// Every call names the values (values[0 .. Size() - 1], the same array each
// time); the values themselves are the caller's to change, before Add.
class SumsAbove {
 public:
  int32_t Size() const { return static_cast<int32_t>(size_); }

  // Takes in values[Size()], which the caller has appended.
  void PushBack(const int32_t* values) {
    const size_t index = size_++;
    const int64_t value = values[index];
    for (size_t L = 1; L <= sums_.size(); ++L) {
      std::vector<int64_t, Aligned64>& level = sums_[L - 1];
      const size_t group = index >> (kBits * L);
      if (group == level.size())
        level.push_back(value);
      else
        level[group] += value;
    }
    // A top level of more than 16 entries gets a level of group sums above it.
    const size_t topSize = sums_.empty() ? size_ : sums_.back().size();
    if (topSize > kFanOut) {
      std::vector<int64_t, Aligned64> above((topSize + kFanOut - 1) / kFanOut, 0);
      for (size_t i = 0; i < topSize; ++i) above[i / kFanOut] += sums_.empty() ? values[i] : sums_.back()[i];
      sums_.push_back(std::move(above));
    }
  }

  // The value at index changed by delta.
  void Add(int32_t index, int64_t delta) {
    const size_t at = static_cast<size_t>(index);
    for (size_t L = 1; L <= sums_.size(); ++L) sums_[L - 1][at >> (kBits * L)] += delta;
  }

  // Asks for the levels above the values, which every descent reads, when
  // they are small enough to be worth it: a descent's reads of one level
  // depend on the level above, so out of cache they would come one by one.
  void Prefetch() const {
    constexpr size_t kLine = 64 / sizeof(int64_t), kMostLines = 64;
    for (size_t L = sums_.size(); L-- > 0;) {
      const std::vector<int64_t, Aligned64>& level = sums_[L];
      if (level.size() > kLine * kMostLines) return;
      for (size_t i = 0; i < level.size(); i += kLine) __builtin_prefetch(level.data() + i);
    }
  }

  // Sum of the first count values.
  int64_t PrefixSum(const int32_t* values, int32_t count) const {
    const size_t levels = sums_.size() + 1;
    int64_t sum = 0;
    size_t end = static_cast<size_t>(count);
    for (size_t L = 0; L < levels; ++L) {
      // Level L adds its entries from the start of end's group up to end;
      // the groups before are the entries of the next level up. The top
      // level adds all its entries before end.
      const size_t start = L + 1 < levels ? end & ~(kFanOut - 1) : 0;
      for (size_t i = start; i < end; ++i) sum += L == 0 ? values[i] : sums_[L - 1][i];
      end >>= kBits;
    }
    return sum;
  }

  // The smallest 0-based position k with value[0] + .. + value[k] >= target;
  // Size() when there is none. below, when given, receives value[0] + .. +
  // value[k - 1]. nearing(first, end), when given, learns positions
  // first .. end - 1 that the answer is among before their values are read
  // (the 256 under a group of the level above the values, then the 16 of
  // the answer's group), so that the caller can ask for what it will read
  // about the answer meanwhile.
  template <typename Nearing = void (*)(size_t, size_t)>
  int32_t LowerBound(const int32_t* values, int64_t target, int64_t* below = nullptr,
                     Nearing nearing = NoHint) const {
    return Descend<false>(values, target, 0, below, nearing);
  }

  // The same with every value v read as base - v (base >= every value);
  // below receives the sum of the values as read.
  template <typename Nearing = void (*)(size_t, size_t)>
  int32_t LowerBoundComplement(const int32_t* values, int64_t target, int64_t base, int64_t* below = nullptr,
                               Nearing nearing = NoHint) const {
    return Descend<true>(values, target, base, below, nearing);
  }

 private:
  using Aligned64 = LineAlignedAllocator<int64_t>;
  static void NoHint(size_t, size_t) {}
  static constexpr size_t kBits = 4;
  static constexpr size_t kFanOut = size_t{1} << kBits;

  // The count CountBelow (below) gives for one full group of 16 values whose
  // running totals (as read) all stay below 2^31 - 1, with target - below as
  // rel: the 16 running totals are formed in four vectors and compared with
  // rel at once. The totals are the same integers the one-by-one additions
  // form, so the count is the same; rel is clamped into 32 bits, which
  // changes no comparison since every total lies below 2^31 - 1 and at or
  // above 0.
#if defined(__SSE2__)
  template <bool Complement>
  static size_t CountBelowGroup(const int32_t* values, int64_t rel, int64_t base, int64_t& below) {
    const __m128i* at = reinterpret_cast<const __m128i*>(values);
    __m128i v[4] = {_mm_loadu_si128(at), _mm_loadu_si128(at + 1), _mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)};
    const __m128i limit = _mm_set1_epi32(static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(rel, INT32_MAX), 0)));
    __m128i carry = _mm_setzero_si128();
    int mask = 0;
    alignas(16) int32_t totals[16];
    for (int i = 0; i < 4; ++i) {
      __m128i x = v[i];
      if (Complement) x = _mm_sub_epi32(_mm_set1_epi32(static_cast<int32_t>(base)), x);
      x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
      x = _mm_add_epi32(x, _mm_slli_si128(x, 8));
      x = _mm_add_epi32(x, carry);
      carry = _mm_shuffle_epi32(x, 0xFF);
      _mm_store_si128(reinterpret_cast<__m128i*>(totals) + i, x);
      mask |= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(x, limit))) << (4 * i);
    }
    // The totals never fall, so the entries below rel are a leading run.
    const size_t count = static_cast<size_t>(__builtin_ctz(~mask));
    below += count > 0 ? totals[count - 1] : 0;
    return count;
  }
#endif

  // Within entries from .. to - 1 of one level, the number of leading entries
  // whose running total from below stays under target, and below advanced
  // past them. The totals never fall (entries are non-negative), so that
  // number is the position of the first entry that reaches target; counting
  // instead of stopping leaves no branch that depends on the data. An entry
  // of the complement covers span values, but the last entry of a level may
  // cover fewer (n in all).
  template <bool Complement, typename Entry>
  static size_t CountBelow(const Entry* level, size_t from, size_t to, int64_t target, int64_t base, size_t span,
                           size_t n, int64_t& below) {
    int64_t total = below, passed = 0;
    size_t count = 0;
    for (size_t i = from; i < to; ++i) {
      int64_t entry = level[i];
      if (Complement) entry = static_cast<int64_t>(std::min(span, n - i * span)) * base - entry;
      total += entry;
      const bool under = total < target;
      count += under;
      passed += under ? entry : 0;
    }
    below += passed;
    return count;
  }

  template <bool Complement, typename Nearing>
  int32_t Descend(const int32_t* values, int64_t target, int64_t base, int64_t* belowOut, Nearing nearing) const {
    const size_t n = size_;
    const size_t levels = sums_.size() + 1;
    int64_t below = 0;  // sum of the values before the group at hand, as read
    size_t group = 0;   // index of the group at hand within the current level
    int64_t groupSum = INT64_MAX;  // the sum of the group at hand, as read, once known
    for (size_t L = levels; L-- > 0;) {
      const size_t span = size_t{1} << (kBits * L);  // values under one entry of level L
      const size_t size = L == 0 ? n : sums_[L - 1].size();
      const size_t from = L + 1 < levels ? group * kFanOut : 0;
      const size_t to = L + 1 < levels ? std::min(from + kFanOut, size) : size;
      if (L == 0) {
        nearing(from, to);
#if defined(__SSE2__)
        if (to - from == kFanOut && groupSum < INT32_MAX &&
            (!Complement || base < INT32_MAX)) {
          const size_t count = CountBelowGroup<Complement>(values + from, target - below, base, below);
          if (belowOut != nullptr) *belowOut = below;
          return static_cast<int32_t>(from + count);
        }
#endif
      }
      const size_t count = L == 0 ? CountBelow<Complement>(values, from, to, target, base, span, n, below)
                                  : CountBelow<Complement>(sums_[L - 1].data(), from, to, target, base, span, n, below);
      if (from + count == to) {
        if (belowOut != nullptr) *belowOut = below;
        return L + 1 < levels ? static_cast<int32_t>(std::min(to * span, n)) : static_cast<int32_t>(n);
      }
      group = from + count;
      if (L == 2) {
        // The next group, of the level just above the values, picks one of
        // the 16 value groups under it: they are asked for while it is read,
        // so that the two last reads of a descent come at once.
        const size_t first = group << (2 * kBits), end = std::min(first + kFanOut * kFanOut, n);
        for (size_t i = first; i < end; i += kFanOut) __builtin_prefetch(values + i);
        nearing(first, end);
      }
      if (L == 1) {
        groupSum = sums_[0][group];
        if (Complement) groupSum = static_cast<int64_t>(std::min(kFanOut, n - group * kFanOut)) * base - groupSum;
      }
    }
    if (belowOut != nullptr) *belowOut = below;
    return static_cast<int32_t>(group);
  }

  size_t size_ = 0;
  // sums_[L - 1] is level L.
  std::vector<std::vector<int64_t, Aligned64>> sums_;
};

class SumTree {
 public:
  int32_t Size() const { return above_.Size(); }

  // The value at 0-based position index.
  int64_t Value(int32_t index) const { return values_[static_cast<size_t>(index)]; }

  void PushBack(int64_t value) {
    values_.push_back(static_cast<int32_t>(value));
    above_.PushBack(values_.data());
  }

  // Adds delta to the value at 0-based position index.
  void Add(int32_t index, int64_t delta) {
    values_[static_cast<size_t>(index)] += static_cast<int32_t>(delta);
    above_.Add(index, delta);
  }

  void Prefetch() const { above_.Prefetch(); }

  // Sum of the first count values.
  int64_t PrefixSum(int32_t count) const { return above_.PrefixSum(values_.data(), count); }

  // The smallest 0-based position k with value[0] + .. + value[k] >= target;
  // Size() when there is none. below, when given, receives value[0] + .. +
  // value[k - 1].
  int32_t LowerBound(int64_t target, int64_t* below = nullptr) const {
    return above_.LowerBound(values_.data(), target, below);
  }

  // The same with every value v read as base - v (base >= every value);
  // below receives the sum of the values as read.
  int32_t LowerBoundComplement(int64_t target, int64_t base, int64_t* below = nullptr) const {
    return above_.LowerBoundComplement(values_.data(), target, base, below);
  }

 private:
  TreeValues values_;
  SumsAbove above_;
};

}  // namespace rux
