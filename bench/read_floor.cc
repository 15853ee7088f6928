// The floor the sweep is measured against: list the folder (with -r the whole
// tree), then open each JPEG file, read its first 4 kB and close it, on one
// thread.
//
// Usage: rideridu_bench_floor [-r] DIR
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

char buffer[4096];
long long total = 0;
int files = 0;

void ReadOne(const std::filesystem::directory_entry& entry) {
  const std::string ext = entry.path().extension().string();
  if (ext != ".jpg" && ext != ".JPG") return;
  const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) total += got;
  ::close(fd);
  ++files;
}

}  // namespace

int main(int argc, char** argv) {
  const bool recursive = argc == 3 && std::string(argv[1]) == "-r";
  if (argc != 2 && !recursive) {
    std::cerr << "usage: " << argv[0] << " [-r] DIR\n";
    return 2;
  }
  if (recursive) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(argv[2])) {
      ReadOne(entry);
    }
  } else {
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
      ReadOne(entry);
    }
  }
  std::cout << files << " files, " << total << " bytes\n";
  return 0;
}
