// The file formats of a generated network, one table for every front end: a
// format's name, its writer and whether several networks may share one file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <rux/rux.h>

#include "link_source.h"
#include "output_buffer.h"

namespace rux_output {

// Where a network stands in a run: number Index of Count, and the arguments
// that made it (for the headers of the files).
struct NetworkLabel {
  int64_t Index;
  int64_t Count;
  int32_t NLWs;
  int32_t NpLW;
};

using FormatWriter = void (*)(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label);

struct Format {
  std::string_view Name;
  FormatWriter WriteLinks;
  // Whether the networks of a run may follow one another in one file (the
  // format marks where each begins); otherwise each needs a file of its own.
  bool SharesFile;
  // Whether the file names the call's NLWs and NpLW, which a network alone
  // does not record.
  bool NamesShape;
  std::string_view Description;  // for --help

  void Write(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label) const {
    WriteLinks(out, links, label);
  }
  void Write(OutputBuffer& out, const rux::Network& net, const NetworkLabel& label) const {
    WriteLinks(out, NetworkLinks(net), label);
  }
};

// Every format, the default first.
const std::vector<Format>& FormatTable();

// The format of that name, or null.
const Format* FindFormat(std::string_view name);

// "rux 10 2 3, network 1 of 1": the call a network came from, for headers.
inline std::string NetworkOrigin(const LinkSource& links, const NetworkLabel& label) {
  return "rux " + std::to_string(links.NetSize()) + " " + std::to_string(label.NLWs) + " " +
         std::to_string(label.NpLW) + ", network " + std::to_string(label.Index) + " of " +
         std::to_string(label.Count);
}

}  // namespace rux_output
