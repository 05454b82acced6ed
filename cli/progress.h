// Progress of a long run on stderr, with the nodes grown so far and the rate.
// On a terminal it is one line rewritten in place and erased at the end; for
// a log (--progress with stderr not a terminal) it is a line of its own every
// ten seconds, which is never erased. Either shows up only once the run has
// taken about a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <rux/rux.h>

namespace rux_cli {

class ProgressDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Mode {
    Off,
    Terminal,  // one line, rewritten in place at most five times a second
    Lines,     // a line of its own every ten seconds, for a log
  };
  // What to show where: Terminal when stderr is a terminal, else Lines when
  // progress was asked for (--progress), else Off.
  static Mode ModeFor(bool isTerminal, bool asked);

  // Writes to fd unless mode is Off; nothing is shown before runStart + delay.
  ProgressDisplay(int fd, Mode mode, Clock::time_point runStart = Clock::now(),
                  Clock::duration delay = std::chrono::seconds(1));

  // Starts network index of count; its nodes grow from seededNodes to netSize.
  void BeginNetwork(int64_t index, int64_t count, int32_t netSize, int32_t seededNodes,
                    Clock::time_point start = Clock::now());

  // Observer for the generator; forwards to Update with the current time.
  rux::ProgressObserver Observer();

  // The network has nodeCount nodes at time now.
  void Update(int32_t nodeCount, Clock::time_point now);

  // Erases the line, if one is shown on a terminal.
  void Clear();

 private:
  void Write(const std::string& text);

  int fd_;
  Mode mode_;
  Clock::time_point showFrom_;
  Clock::time_point networkStart_;
  Clock::time_point lastShown_;
  bool shown_ = false;
  int64_t index_ = 0, count_ = 0;
  int32_t netSize_ = 0, seededNodes_ = 0;
};

}  // namespace rux_cli
