// The events of a growth iteration and the final repair pass. Each works on
// the state of the current call.
#pragma once

#include "state/network_state.h"

namespace rux {

void AddLocalWorld(NetworkState& S);        // a whole new world of NpLW nodes
void AddNode(NetworkState& S);              // one node linked to two members by degree
void AddInternalLinks(NetworkState& S);     // two new links inside one world
void RemoveInternalLinks(NetworkState& S);  // two links removed inside one world
void AddInterWorldLinks(NetworkState& S);   // two links between different worlds
void LinkIsolatedNodes(NetworkState& S);    // one link for every node left without any

// The event chain of a growth iteration, after the local-world event (share
// 0.0: only a draw of exactly 0.0 runs it, and only while a whole world still
// fits). The bounds are cumulative: an event runs when the draw lies in
// (Low, High], and its share of the unit interval is High - Low, written
// beside it. The tests are made in this order, each against CurrentDraw as it
// stands then, and AddNode, AddInternalLinks and RemoveInternalLinks replace
// CurrentDraw with a draw of their own: an iteration may go on to a later
// event with that draw. The driver runs the chain; the look-ahead
// (look_ahead.h) follows it on the draws to come. (The reference model under
// tests/reference keeps its own copy of the chain.)
struct ChainEvent {
  void (*Run)(NetworkState& S);
  double Low;
  double High;
};
inline constexpr ChainEvent kEventChain[] = {
    // event              Low   High     share
    {AddNode,             0.0,  0.28},  // 0.28
    {AddInternalLinks,    0.28, 0.39},  // 0.11
    {RemoveInternalLinks, 0.39, 0.43},  // 0.04
    {AddInterWorldLinks,  0.43, 1.0},   // 0.57
};

}  // namespace rux
