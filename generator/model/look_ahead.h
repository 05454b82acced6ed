// The look-ahead of the growth iterations: what the next iterations will
// read, asked for before they run.
//
// The stream does not depend on the network, so the draws of the iterations
// to come are known now, and with them, as long as the events take the draws
// they usually take, which event each iteration runs, its worlds, and the
// draws that pick its members. The look-ahead follows the event chain on
// those draws a few iterations ahead and asks for what each choice will read,
// one dependent step at a time: the world record, then the world's degrees,
// then the id and list record of the member at the position the draw would
// pick with the degrees known now (both by position, side by side), then the
// ends of its neighbour list.
//
// Everything here is a guess that only prefetches: an event that took other
// draws than planned (a repeated target, a link that was there, a removal
// search) is recognised by the stream state it leaves, and the plan starts
// again from the real stream right after it, with the rest of its iteration.
// No choice is ever made from a plan; the events make every choice exactly as
// before.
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

  // Called after each event of the chain (event: its index in kEventChain):
  // when the event took other draws than planned, plans the rest of the
  // iteration and the next ones from the stream as it stands.
  void AfterEvent(const NetworkState& S, int32_t event);

  // Runs the next stage of every planned iteration whose stages are not all
  // done. Events call it between choices (AdvanceLookAhead), so that after a
  // fresh plan the stages follow each other within an iteration or two; the
  // calls are far enough apart for a stage's data to have arrived.
  void Advance(const NetworkState& S);

  // Whether the next event of the running iteration is run (an event of the
  // chain) and was planned, with at least its first stage run: the world
  // records of all its planned choices are then already asked for.
  bool Planned(void (*run)(NetworkState&)) const;

  // Events that took the draws planned for them, and all events seen.
  uint64_t EventsAsPlanned() const { return eventsAsPlanned_; }
  uint64_t Events() const { return events_; }

 private:
  enum class ChoiceKind : uint8_t { WholeWorld, ByDegree, Uniform };
  struct PlannedChoice {
    int32_t World;
    uint32_t Seed;  // the draw that picks the member
    ChoiceKind Kind;
    bool Inside;  // the event changes links inside the world
    int32_t Position;  // the guessed member position, once known; -1 before
  };
  static constexpr int kMostChoices = 12;
  // The stream after a planned event (Event: its index in kEventChain).
  struct PlannedStep {
    int32_t Event;
    StreamState Stream;
  };
  static constexpr int kMostSteps = 4;  // the events of one chain
  struct PlannedIteration {
    StreamState Start;
    int32_t Count;
    int32_t Stage;  // the last stage run, -1 before the first
    // Whether this is the rest of a running iteration, planned after one of
    // its events, rather than a whole iteration from Start.
    bool Rest;
    // The planned events in order and the stream after each; Step is the
    // next to be checked while the iteration runs.
    int32_t Steps, Step;
    PlannedStep After[kMostSteps];
    PlannedChoice Choices[kMostChoices];
  };

  static bool SameStream(const StreamState& a, const StreamState& b) {
    return a.Seed == b.Seed && a.RandState == b.RandState;
  }

  // Plans the iteration that starts at next_, advancing next_ past its
  // draws; clears open_ when an event's draws cannot be told ahead.
  void PlanIteration(const NetworkState& S, PlannedIteration& plan);
  // Plans the chain from event firstEvent on with the draw current, the
  // same way.
  void PlanChain(const NetworkState& S, PlannedIteration& plan, double current, int32_t firstEvent);
  // Plans whole iterations until the ring is full or planning stops, then
  // runs Advance.
  void PlanAhead(const NetworkState& S);
  void RunStage(const NetworkState& S, PlannedIteration& plan, int32_t stage) const;

  PlannedIteration ring_[kLookAheadIterations];
  PlannedIteration running_{};  // the plan of the iteration that runs now
  int32_t head_ = 0;  // the next iteration to run
  int32_t size_ = 0;
  StreamState next_{};  // the stream after the last planned iteration
  bool open_ = false;   // whether planning can go on from next_
  uint64_t eventsAsPlanned_ = 0, events_ = 0;
};

inline void AdvanceLookAhead(const NetworkState& S) {
  if (S.Ahead != nullptr) S.Ahead->Advance(S);
}

}  // namespace rux
