// The gateway's failure paths in a stand-in host that, like MATLAB, unwinds
// nothing when an error is raised: whatever the gateway still holds then is
// lost, and LiveBlocks shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_host.h"
#include "injected_failures.h"
#include "rux.h"

namespace {

struct Arguments {
  double NetSize, NLWs, NpLW;
};

bool IsOutOfMemory(const std::string& message) { return message.rfind("Out of memory", 0) == 0; }

// The result of one call, compared by links with the generator's own.
std::vector<rux::Link> LinksOf(const mxArray& A) {
  std::vector<rux::Link> links;
  for (size_t i = 0; i < A.Columns; ++i)
    for (size_t j = i + 1; j < A.Rows; ++j)
      if (A.Data[i * A.Rows + j] != 0.0) links.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j)});
  return links;
}

class GatewayFailures : public ::testing::Test {
 protected:
  void SetUp() override { rux::SetStreamState(rux::LoadStreamState); }
  void TearDown() override {
    unsetenv("RUX_FAIL_ALLOCATION");
    SetOutputRefusal(OutputRefusal::None);
  }
};

// Every allocation of a call, the gateway's and the generator's, fails once in
// turn: each of those calls raises the out-of-memory error with nothing left
// allocated and the stream untouched; the first call that gets through returns
// the network the generator makes from the load state.
TEST_F(GatewayFailures, EachAllocationFailingInTurn) {
  for (const Arguments args : {Arguments{10, 2, 3}, Arguments{40, 3, 4}}) {
    SCOPED_TRACE(testing::Message() << "rux(" << args.NetSize << ", " << args.NLWs << ", " << args.NpLW << ")");
    rux::SetStreamState(rux::LoadStreamState);
    const auto expected = rux::GenerateNetworkLinks(args.NetSize, args.NLWs, args.NpLW).Links;
    rux::SetStreamState(rux::LoadStreamState);
    const auto NetSize = Scalar(args.NetSize), NLWs = Scalar(args.NLWs), NpLW = Scalar(args.NpLW);
    long failed = 0;
    for (;; ++failed) {
      setenv("RUX_FAIL_ALLOCATION", std::to_string(failed + 1).c_str(), 1);
      const long blocksBefore = LiveBlocks();
      bool raised = false;
      {
        const CallResult result = CallMex(1, {NetSize.get(), NLWs.get(), NpLW.get()});
        raised = !result.Error.empty();
        if (!raised) {
          EXPECT_EQ(LinksOf(*result.Outputs.at(0)), expected);
          break;
        }
        EXPECT_TRUE(IsOutOfMemory(result.Error)) << result.Error;
      }
      EXPECT_EQ(LiveBlocks(), blocksBefore) << "allocation " << failed + 1;
      EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState) << "allocation " << failed + 1;
      EXPECT_EQ(ArraysHeldByHost(), 0u);
    }
    EXPECT_GT(failed, static_cast<long>(args.NetSize) + 2);
  }
}

// The host cannot make the output (MATLAB returns null, Octave throws from
// inside): the error comes before anything else is allocated or drawn.
TEST_F(GatewayFailures, HostRefusesTheOutput) {
  const auto NetSize = Scalar(10), NLWs = Scalar(2), NpLW = Scalar(3);
  for (const OutputRefusal refusal : {OutputRefusal::ReturnNull, OutputRefusal::Throw}) {
    SetOutputRefusal(refusal);
    const long blocksBefore = LiveBlocks();
    {
      const CallResult result = CallMex(1, {NetSize.get(), NLWs.get(), NpLW.get()});
      EXPECT_TRUE(IsOutOfMemory(result.Error)) << result.Error;
    }
    EXPECT_EQ(LiveBlocks(), blocksBefore);
    EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
  }
}

// Rejected calls, whichever check rejects them, leave nothing behind.
TEST_F(GatewayFailures, RejectedCallsLeaveNothing) {
  const auto ten = Scalar(10), two = Scalar(2), three = Scalar(3), nan = Scalar(std::nan("")), four = Scalar(4);
  const std::vector<std::vector<const mxArray*>> calls = {
      {ten.get(), two.get()},                 // usage
      {nan.get(), two.get(), three.get()},    // the gateway's own rules
      {ten.get(), four.get(), three.get()}};  // the generator's rules, with a long message
  for (const auto& inputs : calls) {
    const long blocksBefore = LiveBlocks();
    {
      const CallResult result = CallMex(1, inputs);
      EXPECT_FALSE(result.Error.empty());
      EXPECT_FALSE(IsOutOfMemory(result.Error)) << result.Error;
    }
    EXPECT_EQ(LiveBlocks(), blocksBefore);
    EXPECT_EQ(ArraysHeldByHost(), 0u);
    EXPECT_EQ(rux::GetStreamState(), rux::LoadStreamState);
  }
}

}  // namespace
