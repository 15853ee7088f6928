// The library sweep's core without a writer: walk the tree, read every photo on
// the pool, count positions. For choosing the default number of threads and
// for the memory figures of the names.
//
// Usage: rideridu_bench_sweep [-r] [--jobs N] [--walk-only] DIR
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>

#include "sweep/library_walk.h"
#include "sweep/read_pool.h"

int main(int argc, char** argv) {
  rideridu::WalkOptions walk;
  rideridu::ReadPoolOptions pool;
  std::string root;
  bool walk_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-r") {
      walk.recursive = true;
    } else if (arg == "--walk-only") {
      walk_only = true;
    } else if (arg == "--jobs" && i + 1 < argc) {
      pool.jobs = std::stoi(argv[++i]);
    } else {
      root = arg;
    }
  }
  if (root.empty()) {
    std::cerr << "usage: " << argv[0] << " [-r] [--jobs N] [--walk-only] DIR\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  int skipped = 0;
  const rideridu::PhotoPaths paths = rideridu::WalkLibrary(
      root, walk, [&](const rideridu::WalkSkip&) { ++skipped; });
  const auto walked = std::chrono::steady_clock::now();
  size_t positions = 0, failed = 0;
  if (!walk_only)
    rideridu::ReadPhotosInOrder(paths, root, pool,
                                [&](size_t, const rideridu::PhotoRead& read) {
                                  if (read.failed) ++failed;
                                  if (read.position.HasPosition()) ++positions;
                                });
  const auto done = std::chrono::steady_clock::now();
  const auto ms = [](auto d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  std::cout << paths.size() << " photos, " << positions << " with a position, "
            << failed + skipped << " skipped; names " << paths.MemoryBytes()
            << " bytes; walk " << ms(walked - start) << " ms, reads "
            << ms(done - walked) << " ms\n";
  return 0;
}
