// The stream's Seeds made ahead of the caller by the team's idle workers.
//
// Which draws does the next long search read? The call's stream is fixed by
// its start state: the network only decides how many draws each event takes.
// So once a team search ends, the workers, which would otherwise wait for the
// next one, make the Seeds of the stream from the state where the caller
// resumed on, block after block. When the next team search starts, the caller
// finds its own position in those Seeds (the source's distance between the two
// states, confirmed by the Seed there, so a found position is the caller's
// state itself), and the team's workers test attempts on the Seeds as they
// stand, with no pass of their own.
//
// The blocks are made in the two passes of the SIMD lanes: each worker claims
// the next block, makes its contribution y (the Seed recurrence from 0 over
// the block's source values) and publishes it, then waits for the Seed at the
// block's start, which any waiting worker carries forward over the
// contributions out so far (X' = 48271^D X + y), and writes the block's
// Seeds. Blocks come out of order; Contiguous counts those ready from the
// first one on.
//
// A new start (the caller's Resume) replaces the blocks only while nobody is
// inside: a producer holds the Seeds for one block, the caller for one search.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "draws/random_stream.h"
#include "tuning.h"

namespace rux {

struct SeedsAhead {
  static constexpr int32_t kBlockDraws = kAheadBlockDraws;
  static constexpr uint64_t kBlocks = kAheadBlocks;
  // Seeds the team's check may read past a chunk's end (its padding).
  static constexpr int32_t kReadPast = 16;

  SeedsAhead();

  // Caller: the stream where it resumes after a search; the producers start
  // over from there once the Seeds of the last start are no longer read.
  void Resume(StreamState stream) { Requested.store(kAsked | Pack(stream), std::memory_order_release); }
  // The same, unless stream lies in the first half of the Seeds made from
  // the last start: the producers then go on with those.
  void ResumeUnlessAhead(StreamState stream);

  // Producer: makes one block, if there is one to make; false when there
  // was nothing to do. A worker that a job waits for joins it after that
  // block (a few microseconds).
  bool MakeBlock();

  // A hold on the Seeds as they stand: no new start replaces them while it
  // is held. Taken by the caller around one search; false when a new start
  // is being set up just now.
  bool Hold();
  void Release() { Inside.fetch_sub(1, std::memory_order_release); }
  // Releases a hold taken by Hold() when it goes out of scope.
  struct Held {
    SeedsAhead& Ahead;
    ~Held() { Ahead.Release(); }
  };

  // While held: the position of `stream` among the Seeds made, or -1 when it
  // is not among them; then the Seeds from that position on, ready up to
  // ReadyDraws() draws from the first.
  int64_t PositionOf(StreamState stream) const;
  uint64_t ReadyDraws() const {
    return Contiguous.load(std::memory_order_acquire) * static_cast<uint64_t>(kBlockDraws);
  }
  const uint32_t* SeedsFrom(int64_t position) const { return Seeds.get() + position; }
  // The stream after `position` draws from the start (position <= ReadyDraws()).
  StreamState StreamAt(uint64_t position) const;

  static constexpr uint64_t kAsked = uint64_t{1} << 63;  // Requested holds a start
  static uint64_t Pack(StreamState s) { return uint64_t{s.Seed} << 32 | s.RandState; }
  static StreamState Unpack(uint64_t v) { return {static_cast<uint32_t>(v >> 32) & kStreamModulus, static_cast<uint32_t>(v)}; }

  struct alignas(64) Block {
    std::atomic<uint64_t> Contribution{0};  // Epoch << 32 | y
    std::atomic<uint64_t> Start{0};         // Epoch << 32 | the Seed at the block's start
    std::atomic<uint64_t> Ready{0};         // Epoch once its Seeds are written
  };
  // Passes the Seeds at the blocks' starts on as far as the contributions
  // are out; the Seed at block `block`'s start, or false when not yet known.
  bool StartOf(uint64_t block, uint64_t epoch, uint32_t& seed);

  std::unique_ptr<uint32_t[]> Seeds;  // kBlocks * kBlockDraws, then kReadPast
  std::unique_ptr<Block[]> Blocks;
  // The start the Seeds are made from and its epoch (1, 2, ...), changed
  // only while Inside is -1.
  StreamState From{0, 0};
  uint64_t Epoch = 0;
  uint32_t BlockFactor;  // 48271^kBlockDraws
  alignas(64) std::atomic<uint64_t> Requested{0};
  std::atomic<uint64_t> Started{0};  // the Requested value the blocks come from
  alignas(64) std::atomic<int> Inside{0};  // holders, or -1 while a new start is set up
  alignas(64) std::atomic<uint64_t> NextBlock{0};
  alignas(64) std::atomic<uint64_t> Contiguous{0};
  alignas(64) std::atomic<uint64_t> Chained{0};  // blocks whose start Seed is known, less one
};

}  // namespace rux
