// The look-ahead of the growth iterations: what the next iterations will
// read, asked for before they run.
//
// The stream does not depend on the network, so the draws of the iterations
// to come are known now, and with them, as long as the events take the draws
// they usually take, which event each iteration runs, its worlds, and the
// draws that pick its members. The look-ahead follows the event chain on
// those draws a few iterations ahead and asks for what each choice will read,
// one dependent step at a time: the world record, then the world's degrees,
// then the member entry at the position the draw would pick with the degrees
// known now, then that member's node record, then the ends of its neighbour
// list.
//
// Everything here is a guess that only prefetches: an iteration whose events
// took other draws than planned (a repeated target, a link that was there, a
// removal search) is recognised by its stream state, and the plan starts
// again from the real stream. No choice is ever made from a plan; the events
// make every choice exactly as before.
#pragma once

#include <cstdint>

#include "state/network_state.h"
#include "tuning.h"

namespace rux {

class LookAhead {
 public:
  // Whether a call of this shape gains from the look-ahead: many worlds small
  // enough to be scanned, so that the state is far larger than the caches
  // and each choice waits on memory.
  static bool Worthwhile(const NetworkState& S);

  // Called at the start of every growth iteration, before its first draw:
  // checks the plan against the stream, plans further and runs Advance.
  void BeforeIteration(const NetworkState& S);

  // Runs the next stage of every planned iteration whose stages are not all
  // done. Events call it between choices (AdvanceLookAhead), so that after a
  // fresh plan the stages follow each other within an iteration or two; the
  // calls are far enough apart for a stage's data to have arrived.
  void Advance(const NetworkState& S);

  // Iterations that started as planned, and all iterations seen.
  uint64_t AsPlanned() const { return asPlanned_; }
  uint64_t Iterations() const { return iterations_; }

 private:
  enum class ChoiceKind : uint8_t { WholeWorld, ByDegree, Uniform };
  struct PlannedChoice {
    int32_t World;
    uint32_t Seed;  // the draw that picks the member
    ChoiceKind Kind;
    int32_t Position;  // the guessed member position, once known; -1 before
    int32_t Member;    // the node at that position, once known; -1 before
  };
  static constexpr int kMostChoices = 12;
  struct PlannedIteration {
    StreamState Start;
    int32_t Count;
    int32_t Stage;  // the last stage run, -1 before the first
    PlannedChoice Choices[kMostChoices];
  };

  // Plans the iteration that starts at next_, advancing next_ past its
  // draws; clears open_ when an event's draws cannot be told ahead.
  void PlanIteration(const NetworkState& S, PlannedIteration& plan);
  void RunStage(const NetworkState& S, PlannedIteration& plan, int32_t stage) const;

  PlannedIteration ring_[kLookAheadIterations];
  int32_t head_ = 0;  // the next iteration to run
  int32_t size_ = 0;
  StreamState next_{};  // the stream after the last planned iteration
  bool open_ = false;   // whether planning can go on from next_
  uint64_t asPlanned_ = 0, iterations_ = 0;
};

inline void AdvanceLookAhead(const NetworkState& S) {
  if (S.Ahead != nullptr) S.Ahead->Advance(S);
}

}  // namespace rux
