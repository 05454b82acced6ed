#include "network_pickle.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace ruxpy {
namespace {

template <typename T>
std::vector<T> FromBytes(py::handle value, size_t count, const char* what) {
  const std::string bytes = py::reinterpret_borrow<py::bytes>(value);
  if (bytes.size() != count * sizeof(T)) throw std::invalid_argument(std::string("a network's ") + what + " do not match its size");
  std::vector<T> items(count);
  if (count > 0) std::memcpy(items.data(), bytes.data(), bytes.size());
  return items;
}

}  // namespace

py::tuple NetworkState(const rux::Network& net) {
  return py::make_tuple(net.NetSize, net.WorldCount, net.Links.size(),
                        py::bytes(reinterpret_cast<const char*>(net.Links.data()), net.Links.size() * sizeof(rux::Link)),
                        py::bytes(reinterpret_cast<const char*>(net.NodeWorld.data()),
                                  net.NodeWorld.size() * sizeof(int32_t)));
}

rux::Network NetworkFromState(const py::tuple& state) {
  if (state.size() != 5) throw std::invalid_argument("not the state of a rux.Network");
  rux::Network net;
  net.NetSize = state[0].cast<int32_t>();
  net.WorldCount = state[1].cast<int32_t>();
  const auto linkCount = state[2].cast<size_t>();
  if (net.NetSize < 1 || net.WorldCount < 1 || net.WorldCount > net.NetSize)
    throw std::invalid_argument("not the state of a rux.Network");
  net.Links = FromBytes<rux::Link>(state[3], linkCount, "links");
  net.NodeWorld = FromBytes<int32_t>(state[4], static_cast<size_t>(net.NetSize), "worlds");
  const rux::Link* previous = nullptr;
  for (const rux::Link& link : net.Links) {
    const bool inRange = 0 <= link.Low && link.Low < link.High && link.High < net.NetSize;
    const bool ascending = previous == nullptr || previous->Low < link.Low ||
                           (previous->Low == link.Low && previous->High < link.High);
    if (!inRange || !ascending) throw std::invalid_argument("a network's links must be sorted pairs of its nodes");
    previous = &link;
  }
  for (int32_t world : net.NodeWorld)
    if (world < 0 || world >= net.WorldCount) throw std::invalid_argument("a network's worlds are out of range");
  return net;
}

}  // namespace ruxpy
