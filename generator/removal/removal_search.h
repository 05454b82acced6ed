// The long run of attempts of the link removal event, as a search.
//
// An attempt draws u1 (the first end, uniform over the n members) and then
// u2 (the second end, against degree). An attempt that removes nothing
// changes nothing but the stream, FirstEnd, SecondEnd and CurrentDraw, so
// until the first removal the run is a function of the stream alone: the
// attempts can be made ahead and told apart in bulk.
//
// FindRemovalCandidate walks attempts from S.Stream and stops at the first
// one it cannot show to remove nothing: the candidate. Only the candidate
// needs the exact rules (see RemoveInternalLinks); it may still remove
// nothing, and the caller then searches again from there.
//
// Contract, for world W with n >= 3 members in the drawn case (shares fixed
// while the run lasts, W.Neighbours up to date with the lists):
// - On entry FirstPosition is the member position of FirstEnd as it stands.
// - Every attempt before the candidate (a miss) removes nothing under the
//   model's rules, its u1 locates a first end and its u2 a second end.
// - On return S.Stream stands just past the candidate's two draws; the result
//   holds the candidate's draws, FirstEnd's position as the misses left it
//   (the fallback if the candidate's u1 locates nobody) and the u2 of the last
//   miss (the draw SecondEnd comes from if the candidate's u2 locates nobody;
//   -1.0 when there was no miss).
// - It reads the world and changes nothing but S.Stream and the stop poll
//   (StopCheck runs between batches of attempts, so a stop throws Interrupted).
// Any search that keeps this contract gives the same network: a candidate
// that a finer test could have ruled out only costs an exact evaluation.
#pragma once

#include <cstdint>

#include "state/network_state.h"

namespace rux {

struct RemovalCandidate {
  double u1 = 0.0, u2 = 0.0;
  int32_t FirstPosition = 0;
  double LastMissU2 = -1.0;
};

RemovalCandidate FindRemovalCandidate(NetworkState& S, const WorldRecord& W, int32_t FirstPosition);

}  // namespace rux
