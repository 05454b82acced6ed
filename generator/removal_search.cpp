#include "removal_search.h"

#include "random_stream.h"

namespace rux {
namespace {

// Attempts between two polls of the caller's stop query.
constexpr int kBatch = 256;

// Rules out, from the two Seeds of an attempt alone, attempts that cannot
// remove a link. Draws are u = x / M with x the Seed; the tests are made on
// x in exact integer arithmetic.
struct AttemptScreen {
  explicit AttemptScreen(uint32_t n)
      : members(n),
        // The running sum of k uniform shares lies within 2^-53 * (n + 3) of
        // k / n once the roundings of 1.0 / n and of x / M are counted: a
        // first draw farther than that from every k / n locates the member
        // floor(x * n / M). In units of 1 / (M * n): n * (n + 3) * M * 2^-53,
        // below n * (n + 3) * 2^-22; twice that is kept.
        firstMargin(((uint64_t{n} * (n + 3)) >> 21) + 2),
        // The anti-degree running sums end within 2^-52 * (n + 8) of 1; a
        // second draw above that may lie in no interval.
        topSeed(kStreamModulus - static_cast<uint32_t>(((uint64_t{n} + 8) >> 19) + 2)),
        // Entry k of the anti-degree sums ends between k / (n - 1) and
        // (k + 1) / (n - 1), so the entry holding u2 lies within
        // [floor(u2 (n - 1)) - 1, floor(u2 (n - 1)) + 2] while the rounding
        // stays below one position, that is for worlds up to 2^24 members.
        screens(n <= (1u << 24)) {}

  // Whether the attempt (x1, x2) may remove a link; if not, first is the
  // position its u1 locates.
  bool MayHit(const InternalNeighbours& N, uint32_t x1, uint32_t x2, int32_t& first) const {
    if (!screens) return true;
    const uint64_t t1 = uint64_t{x1} * members;
    const uint64_t k1 = t1 / kStreamModulus;
    const uint64_t rest = t1 - k1 * kStreamModulus;
    if (rest <= firstMargin || rest >= kStreamModulus - firstMargin) return true;
    if (x2 >= topSeed) return true;
    const int32_t centre = static_cast<int32_t>(uint64_t{x2} * (members - 1) / kStreamModulus);
    first = static_cast<int32_t>(k1);
    return N.AnyWithin(first, centre - 2, centre + 2);
  }

  uint64_t members;
  uint64_t firstMargin;
  uint32_t topSeed;
  bool screens;
};

}  // namespace

RemovalCandidate FindRemovalCandidate(NetworkState& S, const WorldRecord& W, int32_t FirstPosition) {
  const AttemptScreen screen(static_cast<uint32_t>(W.MemberCount()));
  const InternalNeighbours& N = W.Neighbours;
  StreamState stream = S.Stream;
  uint32_t lastMissSeed = 0;
  bool missed = false;
  for (;;) {
    StopCheck(S, kBatch);
    for (int i = 0; i < kBatch; ++i) {
      const uint32_t x1 = NextSeed(stream.Seed, NextRand(stream.RandState));
      const uint32_t x2 = NextSeed(x1, NextRand(stream.RandState));
      stream.Seed = x2;
      int32_t first = FirstPosition;
      if (screen.MayHit(N, x1, x2, first)) {
        S.Stream = stream;
        RemovalCandidate found;
        found.u1 = x1 / 2147483647.0;
        found.u2 = x2 / 2147483647.0;
        found.FirstPosition = FirstPosition;
        found.LastMissU2 = missed ? lastMissSeed / 2147483647.0 : -1.0;
        return found;
      }
      FirstPosition = first;
      lastMissSeed = x2;
      missed = true;
    }
  }
}

}  // namespace rux
