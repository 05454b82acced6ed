// What a writer reads of a generated network, from a Network or from the
// generator's own rows (NetworkRows, which hold no copy of the links): its
// size, its worlds, and its links in order, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <rux/rux.h>

namespace rux_output {

class LinkSource {
 public:
  using RowVisitor = rux::NetworkRows::RowVisitor;

  virtual int32_t NetSize() const = 0;
  virtual int32_t WorldCount() const = 0;
  virtual int64_t LinkCount() const = 0;
  virtual int32_t NodeWorld(int32_t node) const = 0;
  // Every link once, sorted by Low, then High: row(Low, Highs, Count) for
  // each Low that has links, Highs ascending.
  virtual void ForEachRow(const RowVisitor& row) const = 0;

 protected:
  ~LinkSource() = default;
};

// A Network's links, cut into rows where Low changes.
class NetworkLinks final : public LinkSource {
 public:
  explicit NetworkLinks(const rux::Network& net) : net_(net) {}
  int32_t NetSize() const override { return net_.NetSize; }
  int32_t WorldCount() const override { return net_.WorldCount; }
  int64_t LinkCount() const override { return static_cast<int64_t>(net_.Links.size()); }
  int32_t NodeWorld(int32_t node) const override { return net_.NodeWorld[static_cast<size_t>(node)]; }
  void ForEachRow(const RowVisitor& row) const override;

 private:
  const rux::Network& net_;
};

}  // namespace rux_output
