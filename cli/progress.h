// Progress of a long run on a terminal: one line on stderr, rewritten in
// place, with the nodes grown so far and the rate. It shows up only once the
// run has taken about a second and only when enabled (stderr is a terminal).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <rux/rux.h>

namespace rux_cli {

class ProgressDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  // Writes to fd when enabled; nothing is shown before runStart + delay.
  ProgressDisplay(int fd, bool enabled, Clock::time_point runStart = Clock::now(),
                  Clock::duration delay = std::chrono::seconds(1));

  // Starts network index of count; its nodes grow from seededNodes to netSize.
  void BeginNetwork(int64_t index, int64_t count, int32_t netSize, int32_t seededNodes,
                    Clock::time_point start = Clock::now());

  // Observer for the generator; forwards to Update with the current time.
  rux::ProgressObserver Observer();

  // The network has nodeCount nodes at time now.
  void Update(int32_t nodeCount, Clock::time_point now);

  // Erases the line, if one is shown.
  void Clear();

 private:
  void Write(const std::string& text);

  int fd_;
  bool enabled_;
  Clock::time_point showFrom_;
  Clock::time_point networkStart_;
  Clock::time_point lastShown_;
  bool shown_ = false;
  int64_t index_ = 0, count_ = 0;
  int32_t netSize_ = 0, seededNodes_ = 0;
};

}  // namespace rux_cli
