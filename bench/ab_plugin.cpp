// One build of the generator as an A/B plugin (see ab_plugin.h). It uses only
// the public header, so that the same file builds against older trees.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>

#include <rux/rux.h>

#include "ab_plugin.h"

#ifndef RUX_AB_LABEL
// Exposes one build of the generator through C functions that a driver finds by name. Generate
// turns a RuxAbCall into a stream and options, times the generating call, then reduces links and
// worlds to two hashes, so that results of separate builds can be compared without sharing C++
// types. The label is this fallback unless the build defines its own.
#define RUX_AB_LABEL "unlabelled"
#endif

// C linkage keeps the names unmangled, as dlsym looks them up, and default visibility exports them
// even when the build hides other symbols.
#define RUX_AB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Counts the calling thread alone, so work done on other threads shows in the wall time but not
// here.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A 64-bit hash of a sequence of values, order-sensitive; only used to tell
// whether two builds handed out the same sequence.
struct SequenceHash {
  // Both plugins must start from this value and mix alike, or equal networks would get different
  // hashes.
  uint64_t Value = 0x9e3779b97f4a7c15ull;
  void Add(uint64_t word) {
    // The shifted old Value enters the sum, which makes the result depend on the order of the
    // words.
    Value ^= word + 0x9e3779b97f4a7c15ull + (Value << 6) + (Value >> 2);
    Value *= 0xff51afd7ed558ccdull;
    Value ^= Value >> 33;
  }
};

// Low fills the upper 32 bits and high the lower: 1 and 2 give 0x0000000100000002. Going through
// uint32_t stops a negative high from spreading its sign over low's half.
uint64_t LinkWord(int32_t low, int32_t high) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(low)) << 32) | static_cast<uint32_t>(high);
}

template <typename Make>
void Timed(RuxAbResult* result, Make&& make) {
  // The CPU clock is read outside the wall clock at both ends, so the wall time does not include
  // those reads.
  const double cpuStart = ThreadSeconds();
  const auto start = std::chrono::steady_clock::now();
  make();
  result->WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result->CpuSeconds = ThreadSeconds() - cpuStart;
}

void Generate(const RuxAbCall& call, RuxAbResult* result) {
  rux::StreamState stream{call.Seed, call.RandState};
  rux::GenerateOptions options;
  options.Threads = call.Threads;
  SequenceHash links, worlds;
  if (call.Rows) {
    std::unique_ptr<rux::NetworkRows> rows;
    Timed(result, [&] {
      rows = std::make_unique<rux::NetworkRows>(
          rux::MakeNetworkRows(call.NetSize, call.NLWs, call.NpLW, stream, options));
    });
    int64_t count = 0;
    // Feeds the same word per link as the Network branch below and counts the links on the way.
    rows->ForEachRow([&](int32_t low, const int32_t* highs, size_t n) {
      for (size_t i = 0; i < n; ++i) links.Add(LinkWord(low, highs[i]));
      count += static_cast<int64_t>(n);
    });
    for (int32_t node = 0; node < rows->NetSize(); ++node) worlds.Add(static_cast<uint32_t>(rows->NodeWorld(node)));
    result->LinkCount = count;
  } else {
    rux::Network net;
    Timed(result, [&] { net = rux::MakeNetwork(call.NetSize, call.NLWs, call.NpLW, stream, options); });
    for (const rux::Link& link : net.Links) links.Add(LinkWord(link.Low, link.High));
    for (int32_t world : net.NodeWorld) worlds.Add(static_cast<uint32_t>(world));
    result->LinkCount = static_cast<int64_t>(net.Links.size());
  }
  result->LinkHash = links.Value;
  result->WorldHash = worlds.Value;
  // Read after generation, which has moved stream on from the call's starting state.
  result->Seed = stream.Seed;
  result->RandState = stream.RandState;
}

}  // namespace

RUX_AB_EXPORT int rux_ab_interface() { return RUX_AB_INTERFACE; }

RUX_AB_EXPORT const char* rux_ab_label() { return RUX_AB_LABEL; }

// Catches every C++ exception here, since none may cross the C interface. The result is cleared
// first, so Error is empty on success; a longer message is cut to 255 characters.
RUX_AB_EXPORT int rux_ab_generate(const RuxAbCall* call, RuxAbResult* result) {
  *result = RuxAbResult{};
  try {
    Generate(*call, result);
    return 0;
  } catch (const std::exception& error) {
    std::snprintf(result->Error, sizeof result->Error, "%s", error.what());
  } catch (...) {
    std::snprintf(result->Error, sizeof result->Error, "unknown exception");
  }
  return 1;
}

RUX_AB_EXPORT void rux_ab_get_module_stream(uint32_t* Seed, uint32_t* RandState) {
  const rux::StreamState state = rux::GetStreamState();
  *Seed = state.Seed;
  *RandState = state.RandState;
}

// Reports an exception as 1, which the driver's separation check treats as fatal.
RUX_AB_EXPORT int rux_ab_set_module_stream(uint32_t Seed, uint32_t RandState) {
  try {
    rux::SetStreamState({Seed, RandState});
    return 0;
  } catch (...) {
    return 1;
  }
}
