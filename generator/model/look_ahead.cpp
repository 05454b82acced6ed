#include "model/look_ahead.h"

#include <algorithm>
#include <cmath>

#include "draws/random_stream.h"
#include "draws/selection.h"
#include "model/events.h"

namespace rux {

bool LookAhead::Worthwhile(const NetworkState& S) {
  return S.NLWs >= kLookAheadMinWorlds && S.NetSize / S.NLWs <= kScanMembers;
}

namespace {

uint32_t NextSeedOf(StreamState& stream) {
  DrawUniform(stream);
  return stream.Seed;
}

}  // namespace

void LookAhead::PlanIteration(const NetworkState& S, PlannedIteration& plan) {
  plan.Start = next_;
  const double current = DrawFromSeed(NextSeedOf(next_));
  // A new world changes the world shares: nothing after it is planned.
  if (current <= 0.0) {
    plan.Count = plan.Steps = 0;
    plan.Stage = -1;
    plan.Rest = false;
    open_ = false;
    return;
  }
  PlanChain(S, plan, current, 0);
}

void LookAhead::PlanChain(const NetworkState& S, PlannedIteration& plan, double current, int32_t firstEvent) {
  plan.Count = 0;
  plan.Steps = 0;
  plan.Stage = -1;
  plan.Rest = firstEvent > 0;
  // inside: whether the event changes the world's own links or members,
  // which reads the rest of its record (its neighbour records) as well.
  auto add = [&](int32_t world, uint32_t seed, ChoiceKind kind, bool inside) {
    if (plan.Count < kMostChoices) plan.Choices[plan.Count++] = {world, seed, kind, inside, -1};
  };
  const bool oneWorld = S.WorldCount == 1;
  auto worldDraw = [&](double& drawn) {
    if (oneWorld) return 0;
    drawn = DrawFromSeed(NextSeedOf(next_));
    return LocateWorld(S, drawn, 0);
  };
  constexpr int32_t kEvents = static_cast<int32_t>(sizeof(kEventChain) / sizeof(kEventChain[0]));
  for (int32_t e = firstEvent; e < kEvents; ++e) {
    const ChainEvent& event = kEventChain[e];
    if (!(event.Low < current && current <= event.High)) continue;
    if (event.Run == AddNode) {
      // The usual run: the world, then two draws that find two targets.
      double ignored = 0.0;
      const int32_t w = worldDraw(ignored);
      for (int i = 0; i < 2; ++i) {
        const uint32_t seed = NextSeedOf(next_);
        add(w, seed, ChoiceKind::ByDegree, true);
        current = DrawFromSeed(seed);
      }
    } else if (event.Run == AddInternalLinks) {
      // The usual run: the world, then two attempts (a uniform end and one
      // by degree) that both make a link.
      const int32_t w = worldDraw(current);
      for (int i = 0; i < 2; ++i) {
        add(w, NextSeedOf(next_), ChoiceKind::Uniform, true);
        const uint32_t seed = NextSeedOf(next_);
        add(w, seed, ChoiceKind::ByDegree, true);
        current = DrawFromSeed(seed);
      }
    } else if (event.Run == RemoveInternalLinks) {
      // The search takes as many draws as it needs: planning stops here. It
      // reads the list records and lists of members all over the world.
      add(worldDraw(current), 0, ChoiceKind::WholeWorld, true);
      open_ = false;
      return;
    } else if (S.WorldCount >= 3) {
      // Inter-world links: attempts of two world draws, then (when the
      // worlds differ) a draw by degree in each, until two links are made.
      for (int links = 0; links < 2;) {
        const int32_t first = LocateWorld(S, DrawFromSeed(NextSeedOf(next_)), 0);
        const int32_t second = LocateWorld(S, DrawFromSeed(NextSeedOf(next_)), 0);
        if (first == second) continue;
        add(first, NextSeedOf(next_), ChoiceKind::ByDegree, false);
        add(second, NextSeedOf(next_), ChoiceKind::ByDegree, false);
        ++links;
      }
    } else {
      open_ = false;  // one or two worlds: not planned
      return;
    }
    plan.After[plan.Steps++] = {e, next_};
  }
}

void LookAhead::RunStage(const NetworkState& S, PlannedIteration& plan, int32_t stage) const {
  int32_t previousWorld = -1;
  for (int32_t i = 0; i < plan.Count; ++i) {
    PlannedChoice& c = plan.Choices[i];
    const WorldRecord& W = S.WorldTable[c.World];
    const MemberColumn<ListRecord>& lists = W.MemberLists;
    switch (stage) {
      case 0:
        // The first line answers the choice in a small world and the
        // inter-world event's updates; the second holds the sums of a large
        // world and the neighbour records an event inside the world updates.
        __builtin_prefetch(&W);
        if (c.Inside) __builtin_prefetch(reinterpret_cast<const char*>(&W) + 64);
        break;
      case 1: {
        // What the choice reads to find its member: a uniform choice knows
        // its position from the draw; a small world's degrees (asked for
        // once when choices in one world follow each other), a larger one's
        // trees; a removal's whole world.
        const int32_t n = W.MemberCount();
        if (n == 0) break;
        if (c.Kind == ChoiceKind::WholeWorld) {
          if (n > kScanMembers || W.Neighbours.Active()) break;
          for (int32_t i = 0; i < n; i += 16) {
            __builtin_prefetch(W.Members.data() + i);
            __builtin_prefetch(W.MemberDegrees.data() + i);
          }
        } else if (c.Kind == ChoiceKind::Uniform) {
          c.Position = std::min(static_cast<int32_t>(DrawFromSeed(c.Seed) * n), n - 1);
          __builtin_prefetch(W.Members.data() + c.Position);
          __builtin_prefetch(lists.data() + c.Position);
        } else if (c.World != previousWorld) {
          if (n <= kScanMembers) {
            for (int32_t i = 0; i < n; i += 16) __builtin_prefetch(W.MemberDegrees.data() + i);
          } else if (c.Inside) {
            W.DegreeSums.Prefetch();
          } else {
            __builtin_prefetch(reinterpret_cast<const char*>(&W) + 64);
          }
        }
        break;
      }
      case 2: {
        const int32_t n = W.MemberCount();
        if (n == 0) break;
        if (c.Kind == ChoiceKind::WholeWorld) {
          if (n > kScanMembers || W.Neighbours.Active()) break;
          for (int32_t i = 0; i < n; i += 8) __builtin_prefetch(lists.data() + i);
          break;
        }
        if (c.Kind == ChoiceKind::ByDegree) {
          // The position the draw picks with the degrees as they are now.
          const double u = DrawFromSeed(c.Seed);
          int32_t k = n - 1;
          if (W.LinkedMembers < 2) {
            k = std::min(static_cast<int32_t>(u * n), n - 1);
          } else if (n > kScanMembers) {
            break;
          } else if (W.TotalDegree > 0) {
            const int64_t target = static_cast<int64_t>(std::ceil(u * static_cast<double>(W.TotalDegree)));
            const int32_t* degrees = W.MemberDegrees.data();
            int64_t sum = 0;
            for (k = 0; k < n - 1; ++k)
              if ((sum += degrees[k]) >= target) break;
          }
          c.Position = k;
          // The member's id and list record, which the choice reads at once.
          __builtin_prefetch(W.Members.data() + k);
          __builtin_prefetch(lists.data() + k);
        }
        break;
      }
      case 3:
        if (c.Kind == ChoiceKind::WholeWorld) {
          const int32_t n = W.MemberCount();
          if (n > kScanMembers || W.Neighbours.Active()) break;
          for (int32_t i = 0; i < n; ++i) __builtin_prefetch(S.Links.Entries(lists[i]));
        } else if (c.Position >= 0) {
          const ListRecord& x = lists[c.Position];
          // The end, where a new link is appended, and the start, which a
          // link test reads.
          const int32_t* entries = S.Links.Entries(x);
          __builtin_prefetch(entries + x.ListSize);
          __builtin_prefetch(entries);
        }
        break;
    }
    previousWorld = c.World;
  }
}

void LookAhead::BeforeIteration(const NetworkState& S) {
  constexpr int32_t D = kLookAheadIterations;
  // The rest of the iteration that has just ended, when it was planned again
  // after one of its events.
  if (size_ > 0 && ring_[head_].Rest) {
    head_ = (head_ + 1) % D;
    --size_;
  }
  if (size_ > 0 && SameStream(ring_[head_].Start, S.Stream)) {
    // The iteration about to run is the one planned: its prefetches are done.
    running_ = ring_[head_];
    head_ = (head_ + 1) % D;
    --size_;
  } else {
    // The events took other draws than planned: plan again from here, the
    // iteration about to run first, since its draws must be skipped.
    size_ = 0;
    head_ = 0;
    next_ = S.Stream;
    open_ = true;
    PlanIteration(S, running_);
  }
  running_.Step = 0;
  PlanAhead(S);
}

void LookAhead::AfterEvent(const NetworkState& S, int32_t event) {
  PlannedIteration& r = running_;
  ++events_;
  if (r.Step < r.Steps && r.After[r.Step].Event == event && SameStream(r.After[r.Step].Stream, S.Stream)) {
    ++r.Step;
    ++eventsAsPlanned_;
    return;
  }
  // The event took other draws than planned, or its draws could not be told
  // ahead: the rest of this iteration and the next ones are planned from
  // here, so that their stages start now rather than at the next iteration.
  size_ = 0;
  head_ = 0;
  next_ = S.Stream;
  open_ = true;
  PlannedIteration& rest = ring_[0];
  PlanChain(S, rest, S.CurrentDraw, event + 1);
  r = rest;
  r.Step = 0;
  size_ = 1;
  PlanAhead(S);
}

bool LookAhead::Planned(void (*run)(NetworkState&)) const {
  const PlannedIteration& r = running_;
  return r.Stage >= 0 && r.Step < r.Steps && kEventChain[r.After[r.Step].Event].Run == run;
}

void LookAhead::PlanAhead(const NetworkState& S) {
  constexpr int32_t D = kLookAheadIterations;
  while (open_ && size_ < D) {
    PlannedIteration& plan = ring_[(head_ + size_) % D];
    PlanIteration(S, plan);
    ++size_;
  }
  Advance(S);
}

void LookAhead::Advance(const NetworkState& S) {
  constexpr int32_t D = kLookAheadIterations;
  // The rest of the running iteration, when it was planned again, is needed
  // now; the iterations after it are counted from the next one.
  const int32_t rest = size_ > 0 && ring_[head_].Rest ? 1 : 0;
  for (int32_t d = 0; d < size_; ++d) {
    PlannedIteration& plan = ring_[(head_ + d) % D];
    // An iteration that runs `ahead` iterations after the next one has only
    // its first kLookAheadStages - ahead stages run (at least its first):
    // each later stage comes an iteration after the one before, so that the
    // lines it reads have arrived, and a fresh ring's prefetches do not all
    // go out at once.
    const int32_t ahead = d - rest > 0 ? d - rest : 0;
    const int32_t last = std::max(kLookAheadStages - 1 - ahead, 0);
    if (plan.Stage < last) RunStage(S, plan, ++plan.Stage);
  }
}

}  // namespace rux
