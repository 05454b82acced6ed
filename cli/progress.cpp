#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace rux_cli {
namespace {

// Redraws no more often than this: the generator may report many times a second.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
// A log gets a line this often: a few hundred lines for a run of an hour.
constexpr auto kLineInterval = std::chrono::seconds(10);

}  // namespace

ProgressDisplay::Mode ProgressDisplay::ModeFor(bool isTerminal, bool asked) {
  if (isTerminal) return Mode::Terminal;
  return asked ? Mode::Lines : Mode::Off;
}

ProgressDisplay::ProgressDisplay(int fd, Mode mode, Clock::time_point runStart, Clock::duration delay)
    : fd_(fd), mode_(mode), showFrom_(runStart + delay) {}

void ProgressDisplay::BeginNetwork(int64_t index, int64_t count, int32_t netSize, int32_t seededNodes,
                                   Clock::time_point start) {
  index_ = index;
  count_ = count;
  netSize_ = netSize;
  seededNodes_ = seededNodes;
  networkStart_ = start;
}

rux::ProgressObserver ProgressDisplay::Observer() {
  if (mode_ == Mode::Off) return {};
  return [this](int32_t nodeCount) { Update(nodeCount, Clock::now()); };
}

void ProgressDisplay::Update(int32_t nodeCount, Clock::time_point now) {
  if (mode_ == Mode::Off || now < showFrom_) return;
  if (shown_ && now - lastShown_ < (mode_ == Mode::Lines ? kLineInterval : kRedrawInterval)) return;
  const double seconds = std::chrono::duration<double>(now - networkStart_).count();
  const double rate = seconds > 0 ? (nodeCount - seededNodes_) / seconds : 0.0;
  const double percent = netSize_ > 0 ? 100.0 * nodeCount / netSize_ : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, "%srux: network %lld of %lld: %d of %d nodes (%.0f%%), %.0f nodes/s%s",
                mode_ == Mode::Terminal ? "\r" : "", static_cast<long long>(index_),
                static_cast<long long>(count_), nodeCount, netSize_, percent, rate,
                mode_ == Mode::Terminal ? "\033[K" : "\n");
  Write(line);
  shown_ = true;
  lastShown_ = now;
}

void ProgressDisplay::Clear() {
  // A log's lines stay, and its ten seconds run on across networks.
  if (mode_ == Mode::Lines || !shown_) return;
  Write("\r\033[K");
  shown_ = false;
}

void ProgressDisplay::Write(const std::string& text) {
  // Best effort: a terminal that refuses progress text must not stop the run.
  if (::write(fd_, text.data(), text.size()) < 0) mode_ = Mode::Off;
}

}  // namespace rux_cli
