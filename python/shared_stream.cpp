#include "shared_stream.h"

#include <stdexcept>
#include <string>

namespace ruxpy {

void SharedStream::ThrowIfHeldByThisThread() const {
  if (Holder_.load() == std::this_thread::get_id())
    throw std::runtime_error("this stream is in use by a call that this thread is making");
}

rux::StreamState SharedStream::State() {
  rux::StreamState copy{};
  WithState([&](rux::StreamState& state) { copy = state; });
  return copy;
}

void SharedStream::SetState(rux::StreamState state) {
  const std::string problem = rux::CheckStreamState(state);
  if (!problem.empty()) throw std::invalid_argument(problem);
  WithState([&](rux::StreamState& current) { current = state; });
}

SharedStream& ModuleStream() {
  // Never destroyed: a daemon thread may still hold it while the interpreter exits.
  static SharedStream* stream = new SharedStream(rux::LoadStreamState);
  return *stream;
}

}  // namespace ruxpy
