// Failure injection and allocation accounting of the gateway's test builds
// (injected_failures.cpp).
#pragma once

#include <cstddef>

void ArmInjectedFailures();
void DisarmInjectedFailures();
long LiveBlocks();
// Allocations made since the last ArmInjectedFailures.
long AllocationsSinceArmed();
std::size_t LiveBytes();
// The most bytes held at once since the last ArmInjectedFailures.
std::size_t PeakBytesSinceArmed();
