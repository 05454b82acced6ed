// MATLAB entry point: st = ruxstats(S, worlds).
//
// The statistics library's figures of the network S (the NetSize x NetSize
// symmetric 0/1 adjacency matrix that rux or ruxsparse returns, sparse or
// full) with its worlds (the NetSize-element vector of 1-based world numbers
// that ruxsparse returns as its third output), as a struct with one field per
// figure, named as in the command-line tool's JSON and Python's stats().
#include "mex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "call.h"
#include "host_interrupt.h"
#include <rux/rux.h>
#include <rux/statistics.h>

namespace {

constexpr char kUsage[] = "Input 2 paras, e.g., st = ruxstats(S, worlds); ...";

bool Reject(rux_gateway::ErrorText& error, const char* text) {
  error.Set(rux_gateway::kBadArgumentId, text);
  return false;
}

// Each entry of a column: (row, value), in the order of the matrix.
template <typename Visit>
void ForEachEntry(const mxArray* S, size_t n, Visit visit) {
  const double* values = mxGetPr(S);
  if (mxIsSparse(S)) {
    const mwIndex* jc = mxGetJc(S);
    const mwIndex* ir = mxGetIr(S);
    for (size_t column = 0; column < n; ++column)
      for (mwIndex k = jc[column]; k < jc[column + 1]; ++k) visit(static_cast<size_t>(ir[k]), column, values[k]);
  } else {
    for (size_t column = 0; column < n; ++column)
      for (size_t row = 0; row < n; ++row) visit(row, column, values[column * n + row]);
  }
}

// The links of S, each once with Low < High, sorted. Returns false, with the
// message set, when S is not a symmetric 0/1 matrix with a zero diagonal.
bool ReadLinks(const mxArray* S, rux::Network& net, rux_gateway::ErrorText& error) {
  if (!mxIsDouble(S) || mxIsComplex(S)) return Reject(error, "S must be a real double matrix");
  if (mxGetNumberOfDimensions(S) != 2 || mxGetM(S) != mxGetN(S)) return Reject(error, "S must be a square matrix");
  const size_t n = mxGetN(S);
  if (n > static_cast<size_t>(INT32_MAX)) return Reject(error, "S must have at most 2147483647 rows");
  net.NetSize = static_cast<int32_t>(n);
  // The entries above the diagonal, as (row, column), and those below it
  // mirrored: the matrix is symmetric exactly when both lists agree.
  std::vector<rux::Link> above, below;
  const char* problem = nullptr;
  ForEachEntry(S, n, [&](size_t row, size_t column, double value) {
    if (value == 0.0 || problem) return;
    if (value != 1.0) problem = "S must hold only 0 and 1";
    else if (row == column) problem = "S must have a zero diagonal";
    else if (row < column) above.push_back({static_cast<int32_t>(row), static_cast<int32_t>(column)});
    else below.push_back({static_cast<int32_t>(column), static_cast<int32_t>(row)});
  });
  if (problem) return Reject(error, problem);
  auto order = [](const rux::Link& a, const rux::Link& b) { return a.Low != b.Low ? a.Low < b.Low : a.High < b.High; };
  std::sort(above.begin(), above.end(), order);
  std::sort(below.begin(), below.end(), order);
  if (above != below) return Reject(error, "S must be symmetric");
  net.Links.swap(above);
  return true;
}

// The worlds vector: NetSize whole numbers 1, 2, ..., stored 0-based.
bool ReadWorlds(const mxArray* worlds, rux::Network& net, rux_gateway::ErrorText& error) {
  if (!mxIsDouble(worlds) || mxIsComplex(worlds) || mxIsSparse(worlds))
    return Reject(error, "worlds must be a real, non-sparse double vector");
  if (mxGetNumberOfElements(worlds) != static_cast<size_t>(net.NetSize))
    return Reject(error, "worlds must have one element per node of S");
  const double* values = mxGetPr(worlds);
  net.NodeWorld.resize(static_cast<size_t>(net.NetSize));
  int32_t most = 0;
  for (size_t v = 0; v < net.NodeWorld.size(); ++v) {
    const double world = values[v];
    if (!(world >= 1 && world <= INT32_MAX && world == std::trunc(world)))
      return Reject(error, "worlds must hold whole numbers from 1 to 2147483647");
    net.NodeWorld[v] = static_cast<int32_t>(world) - 1;
    most = std::max(most, static_cast<int32_t>(world));
  }
  net.WorldCount = most;
  return true;
}

mxArray* CreateColumn(const std::vector<int64_t>& values) {
  mxArray* column = mxCreateDoubleMatrix(static_cast<mwSize>(values.size()), 1, mxREAL);
  if (column == nullptr) throw std::bad_alloc();
  std::copy(values.begin(), values.end(), mxGetPr(column));
  return column;
}

mxArray* CreateScalar(double value) {
  mxArray* scalar = mxCreateDoubleMatrix(1, 1, mxREAL);
  if (scalar == nullptr) throw std::bad_alloc();
  mxGetPr(scalar)[0] = value;
  return scalar;
}

// A 1x1 struct with one field per figure; counts and reals are doubles, the
// per-degree and per-world counts columns. Null when the host runs out of
// memory, with nothing left behind.
mxArray* CreateStatsStruct(const rux::NetworkStatistics& stats) {
  const std::vector<rux::StatisticsFigure> figures = rux::StatisticsFigures(stats);
  std::vector<const char*> names;
  for (const rux::StatisticsFigure& figure : figures) names.push_back(figure.Name);
  mxArray* result = nullptr;
  try {
    result = mxCreateStructMatrix(1, 1, static_cast<int>(names.size()), names.data());
    if (result == nullptr) return nullptr;
    for (size_t k = 0; k < figures.size(); ++k) {
      const rux::StatisticsFigure& figure = figures[k];
      mxArray* value = figure.Type == rux::StatisticsFigure::Kind::Counts ? CreateColumn(*figure.Counts)
                       : figure.Type == rux::StatisticsFigure::Kind::Real ? CreateScalar(figure.Real)
                                                                            : CreateScalar(static_cast<double>(figure.Count));
      mxSetFieldByNumber(result, 0, static_cast<int>(k), value);
    }
  } catch (...) {
    if (result != nullptr) mxDestroyArray(result);
    return nullptr;
  }
  return result;
}

void RunStats(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], rux_gateway::ErrorText& error) {
  if (nrhs != 2 || nlhs > 1) {
    error.Set(rux_gateway::kUsageId, kUsage);
    return;
  }
  try {
    rux::Network net;
    if (!ReadLinks(prhs[0], net, error) || !ReadWorlds(prhs[1], net, error)) return;
    if (rux_gateway::HostInterruptPending()) throw rux::Interrupted();
    const rux::NetworkStatistics stats = rux::ComputeStatistics(net, rux_gateway::HostStopQuery());
    plhs[0] = CreateStatsStruct(stats);
    if (plhs[0] == nullptr) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    error.Set(rux_gateway::kOutOfMemoryId, "Out of memory: the statistics of S do not fit in the memory available");
  } catch (const rux::Interrupted&) {
    error.Set(rux_gateway::kInterruptedId, "interrupted");
  }
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Everything the call held is released inside RunStats; only then is the
  // error raised, since the host's error call does not return.
  rux_gateway::ErrorText error;
  RunStats(nlhs, plhs, nrhs, prhs, error);
  if (error.IsSet()) mexErrMsgIdAndTxt(error.Id, "%s", error.Text);
}
