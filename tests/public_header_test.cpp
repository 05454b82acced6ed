// The public header's promises that the generator's own tests do not cover:
// the default stream state, 64-bit sizes, the up-front memory check, Link's
// comparisons and the names of version 0.2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include <rux/rux.h>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

TEST(PublicHeader, DefaultStreamStateIsTheLoadState) {
  rux::StreamState state;
  EXPECT_EQ(state, rux::LoadStreamState);
  EXPECT_EQ(state, (rux::StreamState{10000000u, 1u}));
  // An aggregate still: braces give the two fields.
  EXPECT_EQ((rux::StreamState{7u, 8u}.RandState), 8u);
}

TEST(PublicHeader, SizesBeyond32BitsAreRefusedNotTruncated) {
  // 5000000000 truncated to 32 bits would be 705032704 nodes.
  struct Case {
    int64_t NetSize, NLWs, NpLW;
  } cases[] = {{5000000000LL, 10, 5}, {1000, 4294967298LL, 5}, {1000, 10, -4294967291LL}};
  for (const Case& c : cases) {
    rux::StreamState stream{77u, 88u};
    EXPECT_THROW((void)rux::MakeNetwork(c.NetSize, c.NLWs, c.NpLW, stream), std::invalid_argument) << c.NetSize;
    EXPECT_EQ(stream, (rux::StreamState{77u, 88u}));
  }
  rux::SetStreamState({5u, 6u});
  EXPECT_THROW((void)rux::MakeNetwork(5000000000LL, 10, 5), std::invalid_argument);
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{5u, 6u}));
}

TEST(PublicHeader, LinkComparisons) {
  const rux::Link a{1, 2}, b{1, 3}, c{0, 2};
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a != a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a != c);
}

TEST(PublicHeader, OldNamesForwardToTheNewOnes) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  rux::StreamState oldStream{31u, 41u}, newStream{31u, 41u};
  EXPECT_EQ(rux::GenerateNetworkLinks(300, 3, 4, oldStream).Links, rux::MakeNetwork(300, 3, 4, newStream).Links);
  EXPECT_EQ(oldStream, newStream);

  constexpr int n = 40;
  std::vector<int32_t> cells(2 * n * n, 0);
  std::vector<int32_t*> oldRows(n), newRows(n);
  for (int i = 0; i < n; ++i) oldRows[i] = &cells[i * n], newRows[i] = &cells[(n + i) * n];
  rux::SetStreamState({2u, 3u});
  rux::GenerateNetwork(n, 2, 4, oldRows.data());
  const rux::StreamState afterOld = rux::GetStreamState();
  rux::SetStreamState({2u, 3u});
  rux::FillAdjacencyRows(n, 2, 4, newRows.data());
  EXPECT_EQ(rux::GetStreamState(), afterOld);
  EXPECT_TRUE(std::equal(cells.begin(), cells.begin() + n * n, cells.begin() + n * n));
  rux::SetStreamState({2u, 3u});
  EXPECT_EQ(rux::GenerateNetworkLinks(n, 2, 4).Links, rux::MakeNetwork(n, 2, 4, newStream = {2u, 3u}).Links);
#pragma GCC diagnostic pop
}

#if defined(__unix__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Under an address-space limit of 1 GiB: a network whose state cannot fit is
// refused at once with NetworkTooLarge (a std::bad_alloc), the stream left as
// it was, while a network that fits is still made. Run in a child process, so
// the limit stays there.
void RunUnderOneGiB() {
  const rlimit limit{1ull << 30, 1ull << 30};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(10);
  rux::StreamState stream{12u, 34u};
  try {
    (void)rux::MakeNetwork(100000000, 2, 3, stream);  // at least 4.1 GiB
    std::exit(11);
  } catch (const rux::NetworkTooLarge& e) {
    if (std::string(e.what()).find("NetSize = 100000000 nodes needs at least") == std::string::npos) std::exit(12);
  }
  if (stream != rux::StreamState{12u, 34u}) std::exit(13);
  try {
    (void)rux::MakeNetwork(2000000000, 2, 3);  // the module-level stream, 82 GiB
    std::exit(14);
  } catch (const std::bad_alloc&) {
  }
  if (rux::MakeNetwork(300, 3, 4, stream).Links.empty()) std::exit(15);
  std::exit(0);
}

TEST(PublicHeaderDeathTest, NetworkThatCannotFitIsRefusedAtOnce) {
  EXPECT_EXIT(RunUnderOneGiB(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
