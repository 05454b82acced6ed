// The stream's next draws, made ahead in blocks of lanes. It answers the
// removal search's question "which Seeds come next?" without stepping. A
// search makes attempts in blocks and stops at its candidate: the Seeds past
// the candidate are exactly the stream's next draws, so they stay here for the
// next search instead of being thrown away. The events between two searches
// draw by stepping the stream; the next search finds the state the stream now
// stands at among the Seeds made (a stream state fixes every draw after it, so
// a match is exact) and takes the Seeds after it.
#pragma once

#include <cstdint>
#include <vector>

#include <rux/rux.h>

namespace rux {

class DrawBuffer {
 public:
  // The most Seeds one call of Next asks for, and the most made at once.
  static constexpr int32_t kMostAhead = 2048;

  // Makes stream the position: the Seeds made after it are kept when stream
  // is the state before one of them, else the buffer starts anew from it.
  void MoveTo(const StreamState& stream);

  // The Seeds of the next count draws from the position (count at most
  // kMostAhead; the position does not move), made where they are missing.
  const uint32_t* Next(int32_t count);

  // Moves the position count draws on (count at most what Next made).
  void Skip(int32_t count) {
    cursor_ += count;
    taken_ += count;
  }

  // The stream state at the position: the state after the Seeds skipped.
  StreamState Position() const;

 private:
  std::vector<uint32_t> seeds_;
  StreamState start_{};  // the stream before seeds_[0]
  StreamState end_{};    // the stream after the last Seed made
  int32_t size_ = 0;     // Seeds made from start_ on
  int32_t cursor_ = 0;   // of which skipped
  // Seeds skipped since the buffer last started anew: blocks made at once
  // grow with it, so that searches whose Seeds are not taken up again (the
  // stream moved past them in between) make no more than they ask for.
  int64_t taken_ = 0;
};

}  // namespace rux
