// Whether the network of a call can fit, asked before its state is built.
#pragma once

#include <cstdint>

namespace rux {

// Throws NetworkTooLarge when the system refuses one block of
// NetworkTooLarge::MinimumBytes(NetSize, NpLW).
void CheckNetworkFits(int64_t NetSize, int64_t NpLW);

}  // namespace rux
