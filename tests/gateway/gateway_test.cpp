// The gateway's failure paths and memory in a stand-in host that, like MATLAB,
// unwinds nothing when an error is raised: whatever the gateway still holds
// then is lost, and LiveBlocks shows it. Built once for each MEX entry:
// RUX_SPARSE_OUTPUT says whether the entry returns a sparse matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "fake_host.h"
#include "injected_failures.h"
#include <rux/rux.h>

namespace {

constexpr bool kSparseOutput = RUX_SPARSE_OUTPUT;

struct Arguments {
  double NetSize, NLWs, NpLW;
};

bool IsOutOfMemory(const std::string& message) { return message.rfind("Out of memory", 0) == 0; }

std::vector<rux::Link> DenseLinks(const mxArray& A) {
  std::vector<rux::Link> links;
  for (size_t i = 0; i < A.Columns; ++i)
    for (size_t j = i + 1; j < A.Rows; ++j)
      if (A.Data[i * A.Rows + j] != 0.0) links.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j)});
  return links;
}

// The links above the diagonal, after checking that the columns are well
// formed (rows ascending, every value 1) and that the matrix is symmetric
// without a diagonal.
std::vector<rux::Link> SparseLinks(const mxArray& S) {
  std::vector<rux::Link> upper, lower;
  EXPECT_EQ(S.Jc.front(), 0u);
  for (size_t column = 0; column < S.Columns; ++column) {
    for (size_t k = S.Jc[column]; k < S.Jc[column + 1]; ++k) {
      const size_t row = S.Ir[k];
      EXPECT_EQ(S.Data[k], 1.0) << "row " << row << ", column " << column;
      if (k > S.Jc[column]) {
        EXPECT_LT(S.Ir[k - 1], row) << "column " << column;
      }
      EXPECT_NE(row, column);
      const auto low = static_cast<int32_t>(std::min(row, column)), high = static_cast<int32_t>(std::max(row, column));
      (row < column ? upper : lower).push_back({low, high});
    }
  }
  const auto byLowThenHigh = [](const rux::Link& a, const rux::Link& b) {
    return a.Low != b.Low ? a.Low < b.Low : a.High < b.High;
  };
  std::sort(upper.begin(), upper.end(), byLowThenHigh);
  std::sort(lower.begin(), lower.end(), byLowThenHigh);
  EXPECT_EQ(upper, lower) << "not symmetric";
  return upper;
}

// The links of one call's output, in the generator's order.
std::vector<rux::Link> LinksOf(const mxArray& A, size_t NetSize) {
  EXPECT_EQ(A.Sparse, kSparseOutput);
  EXPECT_EQ(A.Rows, NetSize);
  EXPECT_EQ(A.Columns, NetSize);
  return A.Sparse ? SparseLinks(A) : DenseLinks(A);
}

size_t BytesOf(const mxArray& A) {
  return A.Data.capacity() * sizeof(double) + (A.Ir.capacity() + A.Jc.capacity()) * sizeof(mwIndex);
}

// Blocks allocated while one lives are not reported as leaks by the leak
// checker of sanitizer builds.
struct LeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  LeaksIgnored() { __lsan_disable(); }
  ~LeaksIgnored() { __lsan_enable(); }
#else
  LeaksIgnored() {}
  ~LeaksIgnored() {}
#endif
};

class Gateway : public ::testing::Test {
 protected:
  void SetUp() override { rux::SetStreamState(rux::LoadStreamState); }
  void TearDown() override {
    unsetenv("RUX_FAIL_ALLOCATION");
    SetOutputRefusal(OutputRefusal::None);
    SetInterruptAfterPolls(0);
  }
};

// Every allocation of a call asking for two outputs, the host's and the
// generator's, fails once in turn: each of those calls raises the
// out-of-memory error with nothing left allocated, no array left in the host's
// hands (also when ruxsparse's state output fails after its matrix was made)
// and the stream untouched; the first call that gets through returns the
// network the generator makes from the load state.
TEST_F(Gateway, EachAllocationFailingInTurn) {
  for (const Arguments args : {Arguments{10, 2, 3}, Arguments{40, 3, 4}, Arguments{3, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << "(" << args.NetSize << ", " << args.NLWs << ", " << args.NpLW << ")");
    rux::SetStreamState(rux::LoadStreamState);
    unsetenv("RUX_FAIL_ALLOCATION");
    ArmInjectedFailures();
    const auto expected = rux::MakeNetwork(args.NetSize, args.NLWs, args.NpLW).Links;
    const long generatorAllocations = AllocationsSinceArmed();
    DisarmInjectedFailures();
    rux::SetStreamState(rux::LoadStreamState);
    const auto NetSize = Scalar(args.NetSize), NLWs = Scalar(args.NLWs), NpLW = Scalar(args.NpLW);
    long failed = 0;
    for (;; ++failed) {
      setenv("RUX_FAIL_ALLOCATION", std::to_string(failed + 1).c_str(), 1);
      const long blocksBefore = LiveBlocks();
      {
        const CallResult result = CallMex(2, {NetSize.get(), NLWs.get(), NpLW.get()});
        if (result.Error.empty()) {
          EXPECT_EQ(LinksOf(*result.Outputs.at(0), args.NetSize), expected);
          break;
        }
        EXPECT_TRUE(IsOutOfMemory(result.Error)) << result.Error;
        EXPECT_EQ(result.ErrorId, "rux:outOfMemory");
      }
      EXPECT_EQ(LiveBlocks(), blocksBefore) << "allocation " << failed + 1;
      EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState) << "allocation " << failed + 1;
      EXPECT_EQ(ArraysLeftByFailedCall(), 0u);
    }
    // The generator's own allocations, and the host's for the output.
    EXPECT_GT(failed, generatorAllocations);
  }
}

// The host cannot make the output (it returns null, or Octave throws from
// inside): an out-of-memory error, nothing left allocated, the stream as it
// was, although the sparse entry learns the output's size only after
// generating.
TEST_F(Gateway, HostRefusesTheOutput) {
  const auto NetSize = Scalar(10), NLWs = Scalar(2), NpLW = Scalar(3);
  for (const OutputRefusal refusal : {OutputRefusal::ReturnNull, OutputRefusal::Throw}) {
    SetOutputRefusal(refusal);
    const long blocksBefore = LiveBlocks();
    {
      const CallResult result = CallMex(1, {NetSize.get(), NLWs.get(), NpLW.get()});
      EXPECT_TRUE(IsOutOfMemory(result.Error)) << result.Error;
      EXPECT_EQ(result.ErrorId, "rux:outOfMemory");
    }
    EXPECT_EQ(LiveBlocks(), blocksBefore);
    EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
  }
}

// MATLAB ends the call from inside when it has no memory for the output. The
// stream still stays where it was. What the entry held then is lost: nothing
// for the dense entry, which creates its output first; the network's link
// list for the sparse one.
TEST_F(Gateway, HostEndsTheCallMakingTheOutput) {
  const auto NetSize = Scalar(10), NLWs = Scalar(2), NpLW = Scalar(3);
  SetOutputRefusal(OutputRefusal::EndCall);
  const long blocksBefore = LiveBlocks();
  {
    const LeaksIgnored lost;
    const CallResult result = CallMex(1, {NetSize.get(), NLWs.get(), NpLW.get()});
    EXPECT_EQ(result.Error, kHostOutOfMemory);
  }
  if (!kSparseOutput) {
    EXPECT_EQ(LiveBlocks(), blocksBefore);
  }
  EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
}

// Rejected calls, whichever check rejects them, leave nothing behind and say
// which kind of error they are.
TEST_F(Gateway, RejectedCallsLeaveNothing) {
  const auto ten = Scalar(10), two = Scalar(2), three = Scalar(3), nan = Scalar(std::nan("")), four = Scalar(4);
  struct Rejected {
    std::vector<const mxArray*> Inputs;
    const char* Id;
  };
  const std::vector<Rejected> calls = {
      {{ten.get(), two.get()}, "rux:usage"},
      {{nan.get(), two.get(), three.get()}, "rux:badArgument"},   // the gateway's own rules
      {{ten.get(), four.get(), three.get()}, "rux:badArgument"},  // the generator's rules, with a long message
      // A fourth input is a stream state for ruxsparse, and one too many for rux.
      {{ten.get(), two.get(), three.get(), four.get()}, kSparseOutput ? "rux:badArgument" : "rux:usage"}};
  for (const Rejected& call : calls) {
    const long blocksBefore = LiveBlocks();
    {
      const CallResult result = CallMex(1, call.Inputs);
      EXPECT_FALSE(result.Error.empty());
      EXPECT_FALSE(IsOutOfMemory(result.Error)) << result.Error;
      EXPECT_EQ(result.ErrorId, call.Id) << result.Error;
    }
    EXPECT_EQ(LiveBlocks(), blocksBefore);
    EXPECT_EQ(ArraysLeftByFailedCall(), 0u);
    EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
  }
}

// The host's interrupt query turns true at its k-th poll: the call ends with
// the interrupted error as soon as it sees that, holding nothing, and the
// stream stays where it was, so the next call gives the network it would
// have given had the interrupted one never been made. A query that stays
// false changes nothing.
TEST_F(Gateway, InterruptStopsTheCall) {
  const auto NetSize = Scalar(3000), NLWs = Scalar(10), NpLW = Scalar(5);
  const std::vector<const mxArray*> inputs = {NetSize.get(), NLWs.get(), NpLW.get()};
  for (const long k : {1L, 2L, 3L}) {
    SetInterruptAfterPolls(k);
    const long blocksBefore = LiveBlocks();
    {
      const CallResult result = CallMex(1, inputs);
      EXPECT_EQ(result.Error, "interrupted") << "poll " << k;
      EXPECT_EQ(result.ErrorId, "rux:interrupted");
    }
    EXPECT_EQ(InterruptPolls(), k) << "the call went on asking after the interrupt";
    EXPECT_EQ(LiveBlocks(), blocksBefore) << "poll " << k;
    EXPECT_EQ(ArraysLeftByFailedCall(), 0u);
    EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
  }

  rux::StreamState stream = rux::LoadStreamState;
  const auto first = rux::MakeNetwork(3000, 10, 5, stream).Links;
  SetInterruptAfterPolls(0);
  const CallResult result = CallMex(1, inputs);
  ASSERT_TRUE(result.Error.empty()) << result.Error;
  EXPECT_GT(InterruptPolls(), 3) << "the host was not asked during the call";
  EXPECT_EQ(LinksOf(*result.Outputs.at(0), 3000), first);
  EXPECT_EQ(rux::GetStreamState(), stream);
}

// Besides the output, a call holds memory linear in the nodes and links (some
// 35 bytes per node and link today; the bound leaves room for the generator's
// own data to grow): no second NetSize x NetSize table, which would take
// 36 MB here even with 32-bit cells, is ever made.
TEST_F(Gateway, MemoryBesidesTheOutputIsLinear) {
  const size_t n = 3000;
  const auto NetSize = Scalar(n), NLWs = Scalar(5), NpLW = Scalar(4);
  const size_t before = LiveBytes();
  const CallResult result = CallMex(1, {NetSize.get(), NLWs.get(), NpLW.get()});
  ASSERT_TRUE(result.Error.empty()) << result.Error;
  const mxArray& A = *result.Outputs.at(0);
  const size_t links = LinksOf(A, n).size();
  const size_t besides = PeakBytesSinceArmed() - before - BytesOf(A);
  RecordProperty("bytes_besides_output", std::to_string(besides));
  EXPECT_LT(besides, 200 * (n + links)) << links << " links";
}

#if RUX_SPARSE_OUTPUT
// ruxsparse with a stream state of its own: the network of that state, the
// state after it as the second output, and the module stream untouched.
// Nothing stays allocated, also when the state is rejected.
TEST_F(Gateway, SparseWithItsOwnStreamState) {
  const rux::StreamState start{2024u, 77u};
  rux::StreamState after = start;
  const auto expected = rux::MakeNetwork(40, 3, 4, after).Links;
  const auto NetSize = Scalar(40), NLWs = Scalar(3), NpLW = Scalar(4);
  auto state0 = Scalar(start.Seed);
  state0->Data.push_back(start.RandState);
  state0->Columns = 2;
  for (int round = 0; round < 2; ++round) {
    const long blocksBefore = LiveBlocks();
    {
      const CallResult result = CallMex(2, {NetSize.get(), NLWs.get(), NpLW.get(), state0.get()});
      ASSERT_TRUE(result.Error.empty()) << result.Error;
      EXPECT_EQ(LinksOf(*result.Outputs.at(0), 40), expected);
      const mxArray& state = *result.Outputs.at(1);
      EXPECT_EQ(state.Rows, 1u);
      EXPECT_EQ(state.Columns, 2u);
      EXPECT_EQ(state.Data, (std::vector<double>{double(after.Seed), double(after.RandState)}));
    }
    EXPECT_EQ(LiveBlocks(), blocksBefore);
    EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
  }

  auto badState = Scalar(2147483647);  // one above the largest Seed
  badState->Data.push_back(0);
  badState->Columns = 2;
  const long blocksBefore = LiveBlocks();
  {
    const CallResult result = CallMex(2, {NetSize.get(), NLWs.get(), NpLW.get(), badState.get()});
    EXPECT_EQ(result.ErrorId, "rux:badArgument") << result.Error;
  }
  EXPECT_EQ(LiveBlocks(), blocksBefore);
  EXPECT_EQ(ArraysLeftByFailedCall(), 0u);
  EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
}
#endif

}  // namespace
