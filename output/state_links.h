// The generator's rows (NetworkRows) as a LinkSource, for a front end that
// writes a network without copying its links. Kept out of link_source.h:
// only a front end that links the generator includes it.
#pragma once

#include "link_source.h"

namespace rux_output {

// The generator's rows as they are.
class StateLinks final : public LinkSource {
 public:
  explicit StateLinks(const rux::NetworkRows& rows) : rows_(rows) {}
  int32_t NetSize() const override { return rows_.NetSize(); }
  int32_t WorldCount() const override { return rows_.WorldCount(); }
  int64_t LinkCount() const override { return rows_.LinkCount(); }
  int32_t NodeWorld(int32_t node) const override { return rows_.NodeWorld(node); }
  void ForEachRow(const RowVisitor& row) const override { rows_.ForEachRow(row); }

 private:
  const rux::NetworkRows& rows_;
};

}  // namespace rux_output
