// Prints how long writing one network takes in each format of the command-line
// tool, through the same temporary-file path as --output, and how long its
// --stats figures take. Not a test: it asserts nothing.
// Usage: rux_format_bench [NetSize NLWs NpLW [FOLDER]]   (default 1000000 1000 5)
// Without FOLDER the files go to a folder of this run's own under $TMPDIR (or
// /tmp), removed at the end, so that runs at the same time never share a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "buffered_writer.h"
#include "formats.h"
#include "output_file.h"
#include <rux/rux.h>
#include <rux/statistics.h>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t NetSize = argc > 3 ? std::atoi(argv[1]) : 1000000;
  const int32_t NLWs = argc > 3 ? std::atoi(argv[2]) : 1000;
  const int32_t NpLW = argc > 3 ? std::atoi(argv[3]) : 5;
  const std::string problem = rux::CheckArguments(NetSize, NLWs, NpLW);
  if (!problem.empty()) {
    std::fprintf(stderr, "rux_format_bench: %s\n", problem.c_str());
    return 2;
  }
  std::string folder;
  const bool ownFolder = argc <= 4;
  if (ownFolder) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/rux_format_bench.XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) {
      std::fprintf(stderr, "rux_format_bench: cannot make a folder from '%s': %s\n", pattern.c_str(),
                   std::strerror(errno));
      return 1;
    }
    folder = pattern;
  } else {
    folder = argv[4];
  }

  auto start = std::chrono::steady_clock::now();
  const rux::Network net = rux::MakeNetwork(NetSize, NLWs, NpLW);
  std::printf("network %d %d %d: %zu links, %d worlds, generated in %.2f s\n", NetSize, NLWs, NpLW,
              net.Links.size(), net.WorldCount, SecondsSince(start));

  for (const rux_output::Format& format : rux_output::FormatTable()) {
    const std::string name(format.Name);
    const std::string path = folder + "/rux_format_bench." + name;
    start = std::chrono::steady_clock::now();
    {
      rux_cli::OutputFile file(path);
      rux_cli::BufferedWriter writer(file.Descriptor(), path);
      format.Write(writer, net, {1, 1, NLWs, NpLW});
      writer.Flush();
      file.Commit();
    }
    const double seconds = SecondsSince(start);
    struct stat written {};
    ::stat(path.c_str(), &written);
    const double megabytes = static_cast<double>(written.st_size) / 1e6;
    std::printf("%-8s %9.1f MB in %6.2f s (%6.1f MB/s, fsync included)\n", name.c_str(),
                megabytes, seconds, megabytes / seconds);
    ::unlink(path.c_str());
  }

  start = std::chrono::steady_clock::now();
  const rux::NetworkStatistics stats = rux::ComputeStatistics(net);
  std::printf("stats    %llu triangles, clustering %.6f, in %.2f s\n",
              static_cast<unsigned long long>(stats.Triangles), stats.GlobalClustering, SecondsSince(start));
  if (ownFolder) ::rmdir(folder.c_str());
  return 0;
}
