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
  MemberAt targets[2];
  int32_t links = 0;
  // LastTarget's place, once this event has located it or needed it.
  MemberAt last{-1, -1, -1};
  ListRecord* lists = S.WorldTable[w].MemberLists.data();
  // The new node's list until it joins w (AppendMember takes it over).
  ListRecord& joining = UnjoinedList(S, NewNode);
  for (int32_t attempts = 0; links < 2; ++attempts) {
    if (attempts > 0) AdvanceLookAhead(S);
    const double u = DrawUniform(S.Stream);
    S.CurrentDraw = u;
    const int32_t k = uniform ? LocateUniform(n, u) : LocateByDegree(W, T, u);
    // In a large world the target's neighbour record gains the new node when
    // it joins (AppendMember): asked for now, with a whole event to arrive.
    // AppendMember then reads the target's record by id to find it in w.
    if (k >= 0 && W.Neighbours.Active()) {
      W.Neighbours.Prefetch(k);
      __builtin_prefetch(&S.Nodes[W.Members[k]]);
    }
    // The member at k is read by position; an earlier target (a draw that
    // located nobody, or a flagged member) by its id.
    if (k >= 0 && !lists[k].PickFlag) {
      last = MemberOf(S, w, k);
      S.LastTarget = last.Node;
    } else if (last.Node < 0) {
      const NodeRecord& x = S.Nodes[S.LastTarget];
      last = {S.LastTarget, x.World, x.Position};
    }
    ListRecord& target = ListOf(S, last);
    if (!target.PickFlag) {
      target.PickFlag = 1;
      S.Links.Append(target, NewNode);
      S.Links.Append(joining, last.Node);
      targets[links++] = last;
    }
  }

  for (const MemberAt& target : targets) {
    ChangeDegree(S, target, 1);
    // Flags are cleared over the world's members, which the targets are
    // unless a draw that located nobody fell back on an earlier target.
    if (target.World == w) ListOf(S, target).PickFlag = 0;
  }
  ChangeTotalDegree(S, w, 4);
  AppendMember(S, w, NewNode, 2);
  ++S.NodeCount;
}

}  // namespace rux
