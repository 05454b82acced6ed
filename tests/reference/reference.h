// The reference model: the straightforward generator that follows the model
// step by step with linear scans. The tests compare the fast generator with
// it, network for network and state for state. It shares the random stream
// and the argument rules with the product.
#pragma once

#include "draws/random_stream.h"
#include <rux/rux.h>

namespace ruxref {

using rux::CheckArguments;
using rux::DrawUniform;
using rux::GetStreamState;
using rux::Link;
using rux::Network;
using rux::ProgressObserver;
using rux::SetStreamState;
using rux::StreamState;

Network GenerateNetworkLinks(int32_t NetSize, int32_t NLWs, int32_t NpLW,
                             const ProgressObserver& progress = {});

// One draw from the module-level stream, which the reference model draws from.
inline double DrawUniform() {
  StreamState stream = GetStreamState();
  const double u = DrawUniform(stream);
  SetStreamState(stream);
  return u;
}

}  // namespace ruxref
