#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace rux_cli {
namespace {

// Redraws no more often than this: the generator may report many times a second.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

}  // namespace

ProgressDisplay::ProgressDisplay(int fd, bool enabled, Clock::time_point runStart, Clock::duration delay)
    : fd_(fd), enabled_(enabled), showFrom_(runStart + delay) {}

void ProgressDisplay::BeginNetwork(int64_t index, int64_t count, int32_t netSize, int32_t seededNodes,
                                   Clock::time_point start) {
  index_ = index;
  count_ = count;
  netSize_ = netSize;
  seededNodes_ = seededNodes;
  networkStart_ = start;
}

rux::ProgressObserver ProgressDisplay::Observer() {
  if (!enabled_) return {};
  return [this](int32_t nodeCount) { Update(nodeCount, Clock::now()); };
}

void ProgressDisplay::Update(int32_t nodeCount, Clock::time_point now) {
  if (!enabled_ || now < showFrom_) return;
  if (shown_ && now - lastShown_ < kRedrawInterval) return;
  const double seconds = std::chrono::duration<double>(now - networkStart_).count();
  const double rate = seconds > 0 ? (nodeCount - seededNodes_) / seconds : 0.0;
  const double percent = netSize_ > 0 ? 100.0 * nodeCount / netSize_ : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, "\rrux: network %lld of %lld: %d of %d nodes (%.0f%%), %.0f nodes/s\033[K",
                static_cast<long long>(index_), static_cast<long long>(count_), nodeCount, netSize_,
                percent, rate);
  Write(line);
  shown_ = true;
  lastShown_ = now;
}

void ProgressDisplay::Clear() {
  if (!shown_) return;
  Write("\r\033[K");
  shown_ = false;
}

void ProgressDisplay::Write(const std::string& text) {
  // Best effort: a terminal that refuses progress text must not stop the run.
  if (::write(fd_, text.data(), text.size()) < 0) enabled_ = false;
}

}  // namespace rux_cli
