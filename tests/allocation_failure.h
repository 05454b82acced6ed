// Failure injection for tests: the global operator new of the test program
// can be told to throw std::bad_alloc at a chosen allocation.
#pragma once

// From now on, the allocation after `count` more succeed fails once; a
// negative count disarms the failure.
void FailAllocationAfter(long count);
