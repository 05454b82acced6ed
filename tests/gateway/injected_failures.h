// Failure injection of the gateway's test builds (injected_failures.cpp).
#pragma once

void ArmInjectedFailures();
void DisarmInjectedFailures();
long LiveBlocks();
