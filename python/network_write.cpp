/*
 * Runs one of the library's format writers on a network and passes its output to a Python file
 * object in chunks. WriteNetworkTo settles the format, the index and the shape arguments before it
 * opens a path, so a rejected argument leaves an existing file as it was. A path and a caller's
 * own object then share WriteThrough, in which the writer fills a buffer that a FileObjectSink
 * empties.
 */
#include "network_write.h"

#include <Python.h>

#include <string>

#include "formats.h"
#include "output_buffer.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

// Hands each chunk to file.write; a text stream gets str. Ctrl-C between
// chunks raises KeyboardInterrupt.
class FileObjectSink : public rux_output::OutputSink {
 public:
  explicit FileObjectSink(py::handle file)
      : write_(file.attr("write")),
        text_(py::isinstance(file, py::module_::import("io").attr("TextIOBase"))) {}

  void Write(const char* data, size_t size) override {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (text_) {
      write_(py::str(data, size));
      return;
    }
    // A raw stream may take part of a chunk: the rest is written again.
    while (size > 0) {
      const py::object taken = write_(py::bytes(data, size));
      // None, or anything else that is not an int, gives no count, so the whole chunk is taken as
      // written. With a count, 4 taken of 10 bytes moves data on by 4 and offers the other 6.
      if (taken.is_none() || !py::isinstance<py::int_>(taken)) return;
      const auto n = taken.cast<size_t>();
      // A count of 0 could repeat the loop without end, and one above size would wrap the unsigned
      // size round.
      if (n == 0 || n > size) throw py::value_error("file.write() took " + std::to_string(n) + " of " +
                                                    std::to_string(size) + " bytes");
      data += n;
      size -= n;
    }
  }

 private:
  py::object write_;
  bool text_;
};

int32_t ShapeArgument(py::handle value, const char* name, const rux_output::Format& format) {
  if (value.is_none())
    throw py::value_error("format '" + std::string(format.Name) + "' names the call's nlws and nplw in its header: give " +
                          name + "=");
  return value.cast<int32_t>();
}

void WriteThrough(const rux::Network& net, py::handle file, const rux_output::Format& format,
                  const rux_output::NetworkLabel& label) {
  FileObjectSink sink(file);
  rux_output::OutputBuffer out(sink);
  format.Write(out, net, label);
  // Sends what is still buffered while an error from write() can still reach the caller.
  out.Flush();
}

}  // namespace

void WriteNetworkTo(const rux::Network& net, py::handle file, const std::string& formatName, py::handle nlws,
                    py::handle nplw, int64_t index, int64_t count) {
  const rux_output::Format* format = rux_output::FindFormat(formatName);
  if (format == nullptr) {
    std::string names;
    for (const rux_output::Format& f : rux_output::FormatTable()) names += (names.empty() ? "" : ", ") + std::string(f.Name);
    throw py::value_error("unknown format '" + formatName + "' (formats: " + names + ")");
  }
  if (count < 1 || index < 1 || index > count) throw py::value_error("index must lie in 1 .. count, count at least 1");
  rux_output::NetworkLabel label{index, count, 0, 0};
  if (format->NamesShape) {
    label.NLWs = ShapeArgument(nlws, "nlws", *format);
    label.NpLW = ShapeArgument(nplw, "nplw", *format);
  }
  const py::module_ os = py::module_::import("os");
  const bool isPath = py::isinstance<py::str>(file) || py::isinstance<py::bytes>(file) ||
                      py::isinstance(file, os.attr("PathLike"));
  if (!isPath) {
    if (!py::hasattr(file, "write")) throw py::type_error("file must be a path or an object with a write() method");
    WriteThrough(net, file, *format, label);
    return;
  }
  // Binary mode makes the sink pass bytes, and no newline is translated.
  py::object opened = py::module_::import("io").attr("open")(file, "wb");
  try {
    WriteThrough(net, opened, *format, label);
  } catch (...) {
    opened.attr("close")();
    throw;
  }
  // Closing empties Python's own buffer, so a full disk may show only here; the exception goes to
  // the caller.
  opened.attr("close")();
}

}  // namespace ruxpy
