#include "selection.h"



namespace ruxref {

int32_t RouletteSelect(const double* c, int32_t n, double u, int32_t current) {
  if (u <= c[0]) return 0;
  // The intervals are disjoint, so the first hit is the only one.
  for (int32_t k = 1; k < n; ++k)
    if (c[k - 1] < u && u <= c[k]) return k;
  return current;
}

void FillUniformShares(double* prob, double* cum, int32_t n) {
  const double share = 1.0 / n;
  double sum = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    prob[k] = share;
    sum += share;
    cum[k] = sum;
  }
}

std::optional<double> ChooseWorld(NetworkState& S) {
  if (S.WorldCount > 0) FillUniformShares(S.WorldWeight.data(), S.WorldCum.data(), S.WorldCount);
  if (S.WorldCount == 1) {
    S.ChosenWorld = 0;
    return std::nullopt;
  }
  const double u = DrawUniform();
  S.ChosenWorld = RouletteSelect(S.WorldCum.data(), S.WorldCount, u, S.ChosenWorld);
  return u;
}

}  // namespace ruxref

namespace ruxref {

void DrawEndPair(NetworkState& S, const WorldRecord& W, int32_t& FirstEnd, int32_t& SecondEnd) {
  const int32_t n = W.MemberCount();
  const double u1 = DrawUniform();
  const int32_t first = RouletteSelect(S.WorldCum.data(), n, u1, -1);
  if (first >= 0) FirstEnd = W.Members[first];
  const double u2 = DrawUniform();
  S.CurrentDraw = u2;
  const int32_t second = RouletteSelect(S.MemberCum.data(), n, u2, -1);
  if (second >= 0) SecondEnd = W.Members[second];
}

}  // namespace ruxref
