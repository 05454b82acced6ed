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

}  // namespace rux
