/*
 * Builds networks from integer arrays or from pickled state tuples, and compares and hashes them.
 * Both builders bring their input into one canonical form, with links stored low node first and in
 * strictly ascending order, and finish with CheckNetwork. Because of that form, equality and
 * hashing can work on the stored vectors directly, whatever order or orientation the links were
 * given in.
 */
#include "network_pickle.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/numpy.h>

#include "generation.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// An integer field of a state; TypeError when it is not an integer,
// ValueError outside lo .. hi.
int64_t Field(py::handle value, const char* name, int64_t lo, int64_t hi) {
  return IntegerIn(value, std::string("a network's ") + name, lo, hi);
}

// Copies exactly count items out of a bytes object; five int32 worlds need 20 bytes, no more and
// no fewer. The length is compared before the vector is allocated, so a state that claims a huge
// link count fails without reserving memory for it.
template <typename T>
std::vector<T> FromBytes(py::handle value, size_t count, const char* what) {
  if (!PyBytes_Check(value.ptr())) throw py::type_error(std::string("a network's ") + what + " must be bytes");
  const auto bytes = py::reinterpret_borrow<py::bytes>(value);
  const std::string_view data = bytes;
  if (data.size() != count * sizeof(T))
    throw std::invalid_argument(std::string("a network's ") + what + " do not match its size");
  std::vector<T> items(count);
  if (count > 0) std::memcpy(items.data(), data.data(), data.size());
  return items;
}

// The values of an integer array-like as int64, checked for its shape.
std::vector<int64_t> IntegerArray(py::handle value, const char* name, bool pairs) {
  py::module_ numpy = py::module_::import("numpy");
  py::array array = numpy.attr("asarray")(value);
  // numpy turns an empty list into a float64 array of shape (0,), so empty input skips the type
  // test and, for pairs, may be one-dimensional as well.
  const bool empty = array.size() == 0 && (array.ndim() == 1 || (pairs && array.ndim() == 2 && array.shape(1) == 2));
  if (!empty) {
    // Checked before the conversion below, whose forcecast would silently truncate 1.7 to 1.
    // Booleans have a kind of their own and are refused too.
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u') throw py::type_error(std::string(name) + " must be an array of integers");
    const bool shaped = pairs ? array.ndim() == 2 && array.shape(1) == 2 : array.ndim() == 1;
    if (!shaped) throw std::invalid_argument(std::string(name) + (pairs ? " must have the shape (L, 2)" : " must have the shape (N,)"));
  }
  // uint64 values beyond the int64 range turn negative, which every check refuses.
  const auto values = py::array_t<int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
  if (!values) throw py::error_already_set();
  return std::vector<int64_t>(values.data(), values.data() + values.size());
}

// Checks what the conversions rely on: sorted distinct links between
// distinct nodes in range, every world in range and none without a node.
void CheckNetwork(const rux::Network& net) {
  // Needs a WorldCount that is not negative, as it sizes a vector by it; both callers bound it by
  // NetSize beforehand.
  const rux::Link* previous = nullptr;
  for (const rux::Link& link : net.Links) {
    const bool inRange = 0 <= link.Low && link.Low < link.High && link.High < net.NetSize;
    // The comparison is strict, so it rules out duplicates along with disorder: (0, 2) then (1, 2)
    // passes, (0, 2) twice does not.
    const bool ascending = previous == nullptr || previous->Low < link.Low ||
                           (previous->Low == link.Low && previous->High < link.High);
    if (!inRange || !ascending) throw std::invalid_argument("a network's links must be sorted pairs of its nodes");
    previous = &link;
  }
  // Worlds 0, 2, 2 with a WorldCount of 3 pass the range test but leave used[1] false, which is
  // reported as world 1 without a node.
  std::vector<bool> used(static_cast<size_t>(net.WorldCount), false);
  for (int32_t world : net.NodeWorld) {
    if (world < 0 || world >= net.WorldCount) throw std::invalid_argument("a network's worlds are out of range");
    used[static_cast<size_t>(world)] = true;
  }
  const auto empty = std::find(used.begin(), used.end(), false);
  if (empty != used.end())
    throw std::invalid_argument("world " + std::to_string(empty - used.begin()) + " of the network has no node");
}

}  // namespace

rux::Network NetworkFromArrays(py::handle edges, py::handle worlds) {
  const std::vector<int64_t> world = IntegerArray(worlds, "worlds", false);
  if (world.empty()) throw std::invalid_argument("a network has at least one node");
  if (world.size() > static_cast<size_t>(kInt32Max)) throw std::invalid_argument("a network has at most 2147483647 nodes");
  rux::Network net;
  net.NetSize = static_cast<int32_t>(world.size());
  const int64_t highest = *std::max_element(world.begin(), world.end());
  const int64_t lowest = *std::min_element(world.begin(), world.end());
  // N nodes can fill at most N worlds, so a higher label would leave a gap anyway. The bound also
  // keeps highest + 1 within int32.
  if (lowest < 0 || highest >= net.NetSize) throw std::invalid_argument("worlds must lie in 0 .. N-1");
  net.WorldCount = static_cast<int32_t>(highest + 1);
  net.NodeWorld.assign(world.begin(), world.end());

  const std::vector<int64_t> ends = IntegerArray(edges, "edges", true);
  net.Links.reserve(ends.size() / 2);
  for (size_t k = 0; k + 1 < ends.size(); k += 2) {
    // Orders each pair, so (5, 2) is stored as (2, 5). The range test still sees 64-bit values,
    // before the casts could wrap them.
    const int64_t a = std::min(ends[k], ends[k + 1]), b = std::max(ends[k], ends[k + 1]);
    if (a < 0 || b >= net.NetSize) throw std::invalid_argument("edges must join nodes of 0 .. N-1");
    if (a == b) throw std::invalid_argument("edges must join two different nodes");
    net.Links.push_back({static_cast<int32_t>(a), static_cast<int32_t>(b)});
  }
  auto before = [](const rux::Link& x, const rux::Link& y) { return x.Low < y.Low || (x.Low == y.Low && x.High < y.High); };
  if (!std::is_sorted(net.Links.begin(), net.Links.end(), before)) std::sort(net.Links.begin(), net.Links.end(), before);
  // Needs the sorted order, in which equal links are neighbours; (1, 4) and (4, 1) have both
  // become (1, 4) by now.
  if (std::adjacent_find(net.Links.begin(), net.Links.end()) != net.Links.end())
    throw std::invalid_argument("edges must not hold a link twice");
  // What is left to find at this point is a world number that no node uses.
  CheckNetwork(net);
  return net;
}

rux::Network NetworkFromState(py::handle state) {
  if (!PyTuple_Check(state.ptr())) throw py::type_error("the state of a rux.Network is a tuple");
  const auto items = py::reinterpret_borrow<py::tuple>(state);
  if (items.size() != 5) throw std::invalid_argument("the state of a rux.Network has five items");
  rux::Network net;
  net.NetSize = static_cast<int32_t>(Field(items[0], "size", 1, kInt32Max));
  net.WorldCount = static_cast<int32_t>(Field(items[1], "world count", 1, net.NetSize));
  // The limit is the number of distinct node pairs, 10 for 5 nodes, computed in 64 bits because
  // the product overflows int32 for large networks. It relies on NetSize having been read and
  // checked first.
  const auto linkCount = static_cast<size_t>(
      Field(items[2], "link count", 0, static_cast<int64_t>(net.NetSize) * (net.NetSize - 1) / 2));
  net.Links = FromBytes<rux::Link>(items[3], linkCount, "links");
  net.NodeWorld = FromBytes<int32_t>(items[4], static_cast<size_t>(net.NetSize), "worlds");
  CheckNetwork(net);
  return net;
}

// Compares links position by position, which is enough only because both networks keep them
// sorted.
bool SameNetwork(const rux::Network& a, const rux::Network& b) {
  return a.NetSize == b.NetSize && a.WorldCount == b.WorldCount && a.Links == b.Links && a.NodeWorld == b.NodeWorld;
}

// Hashes the raw bytes of both vectors, so networks that compare equal hash equal only while Link
// has no padding bytes. A field added to the hash must also be compared in SameNetwork. The
// multiplier keeps the two hashes from cancelling out when they are equal.
size_t NetworkHash(const rux::Network& net) {
  const std::string_view links(reinterpret_cast<const char*>(net.Links.data()), net.Links.size() * sizeof(rux::Link));
  const std::string_view worlds(reinterpret_cast<const char*>(net.NodeWorld.data()),
                                net.NodeWorld.size() * sizeof(int32_t));
  const std::hash<std::string_view> hash;
  return hash(links) ^ (hash(worlds) * 1000003u) ^ static_cast<size_t>(net.NetSize);
}

}  // namespace ruxpy
