// Python values to generator calls: argument conversion and one generation.
#pragma once

#include <pybind11/pybind11.h>
#include <string>
#include <rux/rux.h>

#include "shared_stream.h"

namespace ruxpy {

struct Shape {
  int32_t NetSize, NLWs, NpLW;
};

// A Python integer (anything with __index__) in lo .. hi: TypeError
// "<what> must be an int" when it is none, ValueError "<what> must lie in
// lo .. hi" outside the range.
int64_t IntegerIn(pybind11::handle value, const std::string& what, int64_t lo, int64_t hi);

// Python integers (anything with __index__) to a shape the generator
// accepts; ValueError with the library's message otherwise.
Shape ShapeFromArguments(pybind11::handle netsize, pybind11::handle nlws, pybind11::handle nplw);

// A stream state from a seed and a 15-bit source state; ValueError when the
// stream cannot start from it.
rux::StreamState StateFromArguments(pybind11::handle seed, pybind11::handle rand_state);
// The same from a pair (seed, rand_state).
rux::StreamState StateFromPair(pybind11::handle pair);
pybind11::tuple StateToPair(rux::StreamState state);

// A threads= argument (anything with __index__) by the rule every front end
// shares (<rux/threads.h>); ValueError with its message otherwise.
int ThreadsArgument(pybind11::handle threads);

// Generates one network from stream with the GIL released. Ctrl-C on the
// main thread stops the call and raises KeyboardInterrupt; progress (a
// callable or None) hears progress(done, total) now and then, and once with
// (NetSize, NetSize) at the end, and stops the call by raising. The stream
// moves only when the call succeeds.
rux::Network Generate(const Shape& shape, SharedStream& stream, int threads,
                      pybind11::handle progress = pybind11::none());

}  // namespace ruxpy
