// The module-level stream from several threads: calls on it are served one at
// a time, each continuing the stream, and calls with a stream of their own do
// not wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <rux/rux.h>

namespace {

constexpr int32_t kNetSize = 3000, kNLWs = 10, kNpLW = 5;

TEST(ModuleStream, ConcurrentCallsContinueOneStream) {
  constexpr int kThreads = 4, kCallsEach = 3, kCalls = kThreads * kCallsEach;
  const rux::StreamState start{987654u, 3u};
  // The networks that kCalls calls made one after another give.
  std::vector<std::vector<rux::Link>> sequential;
  rux::StreamState stream = start;
  for (int k = 0; k < kCalls; ++k) sequential.push_back(rux::MakeNetwork(kNetSize, kNLWs, kNpLW, stream).Links);
  const rux::StreamState end = stream;

  rux::SetStreamState(start);
  std::vector<std::vector<std::vector<rux::Link>>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&got, t] {
      rux::GenerateOptions options;
      options.Threads = 1;
      for (int k = 0; k < kCallsEach; ++k) got[t].push_back(rux::MakeNetwork(kNetSize, kNLWs, kNpLW, options).Links);
    });
  for (std::thread& thread : threads) thread.join();

  // Every call got one of the sequential networks, none of them twice, and the
  // stream moved on by exactly kCalls calls.
  std::vector<int> served(kCalls, 0);
  for (const auto& calls : got)
    for (const auto& links : calls) {
      int index = -1;
      for (int k = 0; k < kCalls; ++k)
        if (sequential[k] == links) index = k;
      ASSERT_GE(index, 0) << "a concurrent call made a network that no sequential call makes";
      ++served[index];
    }
  for (int k = 0; k < kCalls; ++k) EXPECT_EQ(served[k], 1) << "sequential network " << k;
  EXPECT_EQ(rux::GetStreamState(), end);
}

TEST(ModuleStream, OwnStreamsDoNotWaitForIt) {
  const rux::StreamState before = rux::GetStreamState();
  std::future<size_t> links;
  {
    const rux::ModuleStreamLock held;
    links = std::async(std::launch::async, [] {
      rux::StreamState own{42u, 1u};
      return rux::MakeNetwork(kNetSize, kNLWs, kNpLW, own).Links.size();
    });
    // Waiting on the module-level stream, the call would never end while the
    // lock is held here.
    ASSERT_EQ(links.wait_for(std::chrono::minutes(2)), std::future_status::ready);
  }
  EXPECT_GT(links.get(), 0u);
  EXPECT_EQ(rux::GetStreamState(), before);
}

TEST(ModuleStream, TakingItFromItsOwnCallIsAnError) {
  rux::SetStreamState({5555u, 7u});
  rux::GenerateOptions options;
  options.Progress = [](int32_t) { (void)rux::GetStreamState(); };
  EXPECT_THROW(rux::MakeNetwork(20000, 1, 5, options), std::logic_error);
  // The failed call left the stream, and the lock, as they were.
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{5555u, 7u}));
  {
    rux::ModuleStreamLock held;
    EXPECT_THROW(rux::SetStreamState(rux::LoadStreamState), std::logic_error);
    EXPECT_THROW(held.SetState({2147483647u, 0u}), std::invalid_argument);
    held.SetState(rux::LoadStreamState);
  }
  EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
}

}  // namespace
