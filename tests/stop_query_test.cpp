// A call stopped through its StopQuery: it ends with Interrupted, leaves the
// stream as it was, and the call after it gives what it would have given had
// the stopped call never been made. The query is asked often enough for a
// stop to take effect soon, also in the long stretches of a large call.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <rux/rux.h>

namespace {

struct Shape {
  int32_t NetSize, NLWs, NpLW;
};

// A query that answers true from its k-th call on and counts its calls.
struct StopAfter {
  long Answer;
  long Calls = 0;
  rux::StopQuery Query() {
    return [this] { return ++Calls >= Answer; };
  }
};

TEST(StopQuery, StoppedCallLeavesTheStreamAndTheNextCallAsIfItNeverRan) {
  const rux::StreamState start{123456789u, 987654321u};
  for (const Shape shape : {Shape{200000, 10, 5}, Shape{60000, 1, 5}, Shape{30000, 2, 3}}) {
    for (const long k : {1L, 2L, 7L}) {
      SCOPED_TRACE(testing::Message() << "(" << shape.NetSize << ", " << shape.NLWs << ", " << shape.NpLW
                                      << "), stop at poll " << k);
      StopAfter stop{k};
      rux::GenerateOptions options;
      options.StopRequested = stop.Query();
      rux::StreamState stream = start;
      EXPECT_THROW(rux::MakeNetwork(shape.NetSize, shape.NLWs, shape.NpLW, stream, options),
                   rux::Interrupted);
      EXPECT_EQ(stream, start);
      // The first true answer ends the call: the query is not asked again.
      EXPECT_EQ(stop.Calls, k);

      rux::StreamState undisturbed = start;
      const rux::Network expected = rux::MakeNetwork(30, 3, 3, undisturbed);
      const rux::Network next = rux::MakeNetwork(30, 3, 3, stream);
      EXPECT_EQ(next.Links, expected.Links);
      EXPECT_EQ(stream, undisturbed);
    }
  }
}

// A query that is asked and never says stop changes nothing.
TEST(StopQuery, QueryThatNeverStopsChangesNothing) {
  for (const Shape shape : {Shape{20000, 10, 5}, Shape{8000, 1, 5}, Shape{3000, 2, 3}}) {
    long calls = 0;
    rux::GenerateOptions options;
    options.StopRequested = [&calls] {
      ++calls;
      return false;
    };
    rux::StreamState asked = rux::LoadStreamState, plain = rux::LoadStreamState;
    const rux::Network withQuery = rux::MakeNetwork(shape.NetSize, shape.NLWs, shape.NpLW, asked, options);
    const rux::Network without = rux::MakeNetwork(shape.NetSize, shape.NLWs, shape.NpLW, plain);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(withQuery.Links, without.Links);
    EXPECT_EQ(asked, plain);
  }
}

// How often a large call asks: at least once for every 4096 growth
// iterations (one progress report each), all through the call. The widest
// gap between two polls is reported, not asserted, for the machine is
// shared; a stop within about 0.1 s needs it well below that.
TEST(StopQuery, LargeCallsAskOften) {
  for (const Shape shape : {Shape{50000, 10, 5}, Shape{30000, 1, 5}, Shape{20000, 2, 5000}}) {
    SCOPED_TRACE(testing::Message() << "(" << shape.NetSize << ", " << shape.NLWs << ", " << shape.NpLW << ")");
    using Clock = std::chrono::steady_clock;
    long polls = 0, reports = 0;
    Clock::time_point last = Clock::now();
    Clock::duration widest{};
    rux::GenerateOptions options;
    options.StopRequested = [&] {
      const Clock::time_point now = Clock::now();
      widest = std::max(widest, now - last);
      last = now;
      ++polls;
      return false;
    };
    options.Progress = [&reports](int32_t) { ++reports; };
    rux::StreamState stream = rux::LoadStreamState;
    (void)rux::MakeNetwork(shape.NetSize, shape.NLWs, shape.NpLW, stream, options);
    widest = std::max(widest, Clock::now() - last);
    EXPECT_GE(polls, reports);
    const double widestMs = std::chrono::duration<double, std::milli>(widest).count();
    RecordProperty("polls_" + std::to_string(shape.NLWs), std::to_string(polls));
    RecordProperty("widest_gap_ms_" + std::to_string(shape.NLWs), std::to_string(widestMs));
    std::printf("(%d, %d, %d): %ld polls, %ld progress reports, widest gap between polls %.1f ms\n", shape.NetSize,
                shape.NLWs, shape.NpLW, polls, reports, widestMs);
  }
}

}  // namespace
