// The reader alone: read the position of every JPEG of a folder, one after
// another on one thread, with nothing written. It uses only the reader's
// oldest interface (ReadPosition of a path), so the same file builds against
// an earlier checkout's exif library and the two readers can be timed side
// by side.
//
// Usage: rideridu_bench_read DIR
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "exif/photo_reader.h"

namespace {

bool IsJpegName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c | 0x20);
  return tail == ".jpg";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (IsJpegName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
  } else {
    std::perror(folder.c_str());
    return 1;
  }
  std::sort(names.begin(), names.end());
  rideridu::PhotoReader reader('.');
  size_t positions = 0;
  size_t failed = 0;
  for (const std::string& name : names) {
    rideridu::PhotoPosition position;
    try {
      reader.ReadPosition(folder + "/" + name, position);
    } catch (const rideridu::FileError&) {
      ++failed;
      continue;
    }
    if (position.latitude_microdegrees && position.longitude_microdegrees) {
      ++positions;
    }
  }
  std::printf("%zu photos, %zu with a position, %zu not read\n", names.size(),
              positions, failed);
  return 0;
}
