#include "model/events.h"
#include "draws/random_stream.h"
#include "draws/selection.h"
#include "draws/uniform_shares.h"
#include "model/look_ahead.h"

namespace rux {

void AddNode(NetworkState& S) {
  ChooseWorld(S);  // this world draw does not become CurrentDraw
  const int32_t w = S.ChosenWorld;
  const WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  const int64_t T = W.TotalDegree;
  const int32_t NewNode = S.NodeCount;
  // Degree shares need two members with links; otherwise the members are
  // weighed equally, so that two distinct targets can always be found.
  const bool uniform = W.LinkedMembers < 2;

  // The shares stay as they were when the run started: the targets' degrees
  // are brought up to date once both are linked.
  int32_t targets[2];
  int32_t links = 0;
  for (int32_t attempts = 0; links < 2; ++attempts) {
    if (attempts > 0) AdvanceLookAhead(S);
    const double u = DrawUniform(S.Stream);
    S.CurrentDraw = u;
    const int32_t k = uniform ? LocateUniform(n, u) : LocateByDegree(W, T, u);
    // In a large world the target's neighbour record gains the new node when
    // it joins (AppendMember): asked for now, with a whole event to arrive.
    if (k >= 0 && W.Neighbours.Active()) W.Neighbours.Prefetch(k);
    if (k >= 0 && !S.Nodes[W.Members[k]].PickFlag) S.LastTarget = W.Members[k];
    if (!S.Nodes[S.LastTarget].PickFlag) {
      S.Nodes[S.LastTarget].PickFlag = 1;
      AddLink(S, S.LastTarget, NewNode);
      targets[links++] = S.LastTarget;
    }
  }

  for (int32_t target : targets) {
    ChangeDegree(S, target, 1);
    // Flags are cleared over the world's members, which the targets are
    // unless a draw that located nobody fell back on an earlier target.
    if (S.Nodes[target].World == w) S.Nodes[target].PickFlag = 0;
  }
  ChangeTotalDegree(S, w, 4);
  AppendMember(S, w, NewNode, 2);
  ++S.NodeCount;
}

}  // namespace rux
