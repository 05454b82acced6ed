// Network.write: a network in one of the file formats, through the same
// writers as the command-line tool.
#pragma once

#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

// Writes net to file (a path: str, bytes or os.PathLike, created or
// replaced; or an object with write(): a text stream takes str, anything
// else bytes) in the named format, as the tool writes network index of
// count for a call with nlws and nplw. nlws and nplw may be None for formats
// that do not name them.
void WriteNetworkTo(const rux::Network& net, pybind11::handle file, const std::string& format,
                    pybind11::handle nlws, pybind11::handle nplw, int64_t index, int64_t count);

constexpr const char* kWriteDoc = R"doc(write(self, /, file, format="edges", *, nlws=None, nplw=None, index=1, count=1)
--

Writes the network to file, byte for byte as the command-line tool writes
it: `rux NETSIZE NLWS NPLW --format FORMAT` for network `index` of `count`.

file is a path (str, bytes or os.PathLike; the file is created or replaced)
or an object with a write() method: a text stream (io.TextIOBase) receives
str, anything else bytes.

format: "edges" (a '#' line, then one "i j" line per link), "plain" (the
"i j" lines only), "mtx" (Matrix Market coordinate pattern symmetric,
1-based) or "graphml" (undirected GraphML with each node's world). mtx and
graphml name the call's arguments in their header, which the network does
not record: give nlws and nplw for them.

>>> import io, rux
>>> net = rux.generate(10, 2, 3, stream=rux.Stream())
>>> out = io.StringIO()
>>> net.write(out, "plain")
>>> out.getvalue().splitlines()[0]
'0 1'
)doc";

}  // namespace ruxpy
