// The floor the sweep is measured against: list the folder, then open each
// JPEG file, read its first 4 kB and close it.
//
// Usage: rideridu_bench_floor DIR
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " DIR\n";
    return 2;
  }
  char buffer[4096];
  long long total = 0;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".jpg" && ext != ".JPG") continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) total += got;
    ::close(fd);
    ++files;
  }
  std::cout << files << " files, " << total << " bytes\n";
  return 0;
}
