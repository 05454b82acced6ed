// The progress line on a fake clock, captured in a temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "progress.h"

namespace {

using namespace std::chrono_literals;
using rux_cli::ProgressDisplay;

class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  int Fd() const { return fileno(file_); }
  // What was written since the last call.
  std::string Take() {
    std::string text;
    char chunk[256];
    ssize_t got;
    ::lseek(Fd(), read_, SEEK_SET);
    while ((got = ::read(Fd(), chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
    read_ += static_cast<off_t>(text.size());
    return text;
  }

 private:
  std::FILE* file_;
  off_t read_ = 0;
};

TEST(Progress, ShownAfterTheDelayThrottledAndErased) {
  Capture out;
  const auto t0 = ProgressDisplay::Clock::now();
  ProgressDisplay progress(out.Fd(), ProgressDisplay::Mode::Terminal, t0, 1s);
  progress.BeginNetwork(1, 2, 1000, 10, t0);
  progress.Update(300, t0 + 900ms);
  progress.Clear();
  EXPECT_EQ(out.Take(), "") << "shown before the delay";

  progress.Update(510, t0 + 2s);
  EXPECT_EQ(out.Take(), "\rrux: network 1 of 2: 510 of 1000 nodes (51%), 250 nodes/s\033[K");
  progress.Update(520, t0 + 2s + 50ms);
  EXPECT_EQ(out.Take(), "") << "redrawn too soon";
  progress.Update(610, t0 + 3s);
  EXPECT_EQ(out.Take(), "\rrux: network 1 of 2: 610 of 1000 nodes (61%), 200 nodes/s\033[K");
  progress.Clear();
  EXPECT_EQ(out.Take(), "\r\033[K");
  progress.Clear();
  EXPECT_EQ(out.Take(), "") << "erased twice";

  // The second network has its own rate; the delay counted from the run's start.
  progress.BeginNetwork(2, 2, 1000, 10, t0 + 4s);
  progress.Update(110, t0 + 5s);
  EXPECT_EQ(out.Take(), "\rrux: network 2 of 2: 110 of 1000 nodes (11%), 100 nodes/s\033[K");
}

// For a log: whole lines, ten seconds apart across networks, never erased.
TEST(Progress, LinesForALogEveryTenSeconds) {
  Capture out;
  const auto t0 = ProgressDisplay::Clock::now();
  ProgressDisplay progress(out.Fd(), ProgressDisplay::Mode::Lines, t0, 1s);
  progress.BeginNetwork(1, 2, 100000, 50, t0);
  EXPECT_TRUE(progress.Observer());
  progress.Update(400, t0 + 500ms);
  EXPECT_EQ(out.Take(), "") << "shown before the delay";
  progress.Update(20050, t0 + 2s);
  EXPECT_EQ(out.Take(), "rux: network 1 of 2: 20050 of 100000 nodes (20%), 10000 nodes/s\n");
  progress.Update(30050, t0 + 3s);
  progress.Update(90050, t0 + 11s);
  EXPECT_EQ(out.Take(), "") << "a line within ten seconds of the last";
  progress.Clear();
  EXPECT_EQ(out.Take(), "") << "a log's line erased";
  progress.BeginNetwork(2, 2, 100000, 50, t0 + 11500ms);
  progress.Update(10050, t0 + 11900ms);
  EXPECT_EQ(out.Take(), "") << "the ten seconds run on across networks";
  progress.Update(25050, t0 + 12s + 1ms);
  EXPECT_EQ(out.Take(), "rux: network 2 of 2: 25050 of 100000 nodes (25%), 49900 nodes/s\n");
}

TEST(Progress, ModeFollowsTheTerminalAndTheOption) {
  using Mode = ProgressDisplay::Mode;
  EXPECT_EQ(ProgressDisplay::ModeFor(true, false), Mode::Terminal);
  EXPECT_EQ(ProgressDisplay::ModeFor(true, true), Mode::Terminal);
  EXPECT_EQ(ProgressDisplay::ModeFor(false, true), Mode::Lines);
  EXPECT_EQ(ProgressDisplay::ModeFor(false, false), Mode::Off);
}

TEST(Progress, DisabledShowsNothing) {
  Capture out;
  const auto t0 = ProgressDisplay::Clock::now();
  ProgressDisplay progress(out.Fd(), ProgressDisplay::Mode::Off, t0, 1s);
  progress.BeginNetwork(1, 1, 1000, 10, t0);
  EXPECT_FALSE(progress.Observer());
  progress.Update(500, t0 + 10s);
  progress.Clear();
  EXPECT_EQ(out.Take(), "");
}

}  // namespace
