// Writes N geotagged JPEG photographs for the benchmark: an Exif segment right
// after the start-of-image marker (IFD0 with camera, Exif directory with the
// creation date-time, GPS directory with a position), then the real JPEG body
// of a base picture. Positions vary; the byte order alternates.
//
// Usage: rideridu_bench_corpus BASE.jpg OUT_DIR N
//        rideridu_bench_corpus --links SRC_DIR OUT_DIR COPIES
//        rideridu_bench_corpus --cycle PHOTO_DIR OUT_DIR N
//        rideridu_bench_corpus --tree PHOTO_DIR OUT_DIR N
// The second form fills OUT_DIR with COPIES hard links of every photo of
// SRC_DIR ("0_IMG_000000.jpg", ...): many names, one copy on disk. The third
// fills OUT_DIR with N real copies of the "*.jpg" and "*.JPG" files of
// PHOTO_DIR, taken in name order over and over ("R000000_name.jpg", ...), so
// that a cold read meets N distinct files on disk. The fourth builds a library
// tree of N such copies, each cut after its first 64 KiB (the Exif stays
// whole): 100 to a folder "PPP/FF/", ten folders to a parent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Tiff {
 public:
  explicit Tiff(bool intel) : intel_(intel) {}
  void U16(std::string& out, uint32_t v) const {
    const char b[2] = {static_cast<char>(v & 0xFF),
                       static_cast<char>((v >> 8) & 0xFF)};
    if (intel_) {
      out.append(b, 2);
    } else {
      out += b[1];
      out += b[0];
    }
  }
  void U32(std::string& out, uint32_t v) const {
    if (intel_) {
      U16(out, v & 0xFFFF);
      U16(out, v >> 16);
    } else {
      U16(out, v >> 16);
      U16(out, v & 0xFFFF);
    }
  }
  bool intel() const { return intel_; }

 private:
  bool intel_;
};

struct Entry {
  uint16_t tag, type;
  uint32_t count;
  std::string value;  // encoded in the photo's byte order
};

// One directory at `offset`; values of more than four bytes go to `data`,
// which starts at `data_offset`.
std::string Directory(const Tiff& t, const std::vector<Entry>& entries,
                      uint32_t data_offset, std::string& data) {
  std::string out;
  t.U16(out, static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    t.U16(out, e.tag);
    t.U16(out, e.type);
    t.U32(out, e.count);
    if (e.value.size() <= 4) {
      out += e.value + std::string(4 - e.value.size(), '\0');
    } else {
      t.U32(out, data_offset + static_cast<uint32_t>(data.size()));
      data += e.value;
      if (data.size() % 2) data += '\0';
    }
  }
  t.U32(out, 0);
  return out;
}

size_t DirectorySize(size_t n) { return 2 + 12 * n + 4; }

Entry Ascii(uint16_t tag, const std::string& text) {
  return {tag, 2, static_cast<uint32_t>(text.size() + 1), text + '\0'};
}
Entry Long(const Tiff& t, uint16_t tag, uint32_t v) {
  std::string s;
  t.U32(s, v);
  return {tag, 4, 1, s};
}
Entry Rationals(const Tiff& t, uint16_t tag,
                const std::vector<std::pair<uint32_t, uint32_t>>& v) {
  std::string s;
  for (auto [n, d] : v) {
    t.U32(s, n);
    t.U32(s, d);
  }
  return {tag, 5, static_cast<uint32_t>(v.size()), s};
}

std::vector<std::pair<uint32_t, uint32_t>> Dms(double degrees) {
  degrees = std::fabs(degrees);
  const uint32_t d = static_cast<uint32_t>(degrees);
  const double m = (degrees - d) * 60;
  const uint32_t mi = static_cast<uint32_t>(m);
  return {
      {d, 1}, {mi, 1}, {static_cast<uint32_t>((m - mi) * 60 * 10000), 10000}};
}

std::string ExifSegment(int i, bool intel) {
  const Tiff t(intel);
  // Spread positions over the globe with the golden ratio.
  const double f1 = std::fmod(i * 0.6180339887, 1.0);
  const double f2 = std::fmod(i * 0.7548776662, 1.0);
  const double lat = -70 + 140 * f1;
  const double lon = -180 + 360 * f2;
  const bool has_altitude = i % 3 != 0;
  const double alt = (i % 7) * 123.25 - 200;

  char datetime[32];
  std::snprintf(datetime, sizeof datetime, "20%02d:%02d:%02d %02d:%02d:%02d",
                10 + i % 15, 1 + i % 12, 1 + i % 28, i % 24, i % 60,
                (i * 7) % 60);
  std::vector<Entry> gps = {
      {0x0000, 1, 4, std::string("\x02\x03\x00\x00", 4)},
      Ascii(0x0001, lat < 0 ? "S" : "N"),
      Rationals(t, 0x0002, Dms(lat)),
      Ascii(0x0003, lon < 0 ? "W" : "E"),
      Rationals(t, 0x0004, Dms(lon)),
  };
  if (has_altitude) {
    gps.push_back({0x0005, 1, 1, std::string(1, alt < 0 ? '\1' : '\0')});
    gps.push_back(Rationals(
        t, 0x0006, {{static_cast<uint32_t>(std::fabs(alt) * 100), 100}}));
  }
  const std::vector<Entry> exif = {Ascii(0x9003, datetime)};
  const size_t n0 = 4;
  const uint32_t ifd0 = 8;
  const uint32_t exif_at = ifd0 + static_cast<uint32_t>(DirectorySize(n0));
  const uint32_t gps_at =
      exif_at + static_cast<uint32_t>(DirectorySize(exif.size()));
  const uint32_t data_at =
      gps_at + static_cast<uint32_t>(DirectorySize(gps.size()));
  const std::vector<Entry> primary = {
      Ascii(0x010F, "Bench Maker"),
      Ascii(0x0110, i % 2 ? "Bench Camera" : "Other Cam"),
      Long(t, 0x8769, exif_at), Long(t, 0x8825, gps_at)};

  std::string data;
  std::string tiff = intel ? std::string("II*\0", 4) : std::string("MM\0*", 4);
  t.U32(tiff, ifd0);
  tiff += Directory(t, primary, data_at, data);
  tiff += Directory(t, exif, data_at, data);
  tiff += Directory(t, gps, data_at, data);
  tiff += data;

  const size_t length = 2 + 6 + tiff.size();
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment += std::string("Exif\0\0", 6) + tiff;
  return segment;
}

// The base picture from its first segment that is not an APPn one, so that
// the photo's Exif segment is the only one.
std::string JpegBody(const std::string& base) {
  size_t pos = 2;
  while (pos + 4 <= base.size() && static_cast<uint8_t>(base[pos]) == 0xFF &&
         (static_cast<uint8_t>(base[pos + 1]) & 0xF0) == 0xE0) {
    pos += 2 + ((static_cast<uint8_t>(base[pos + 2]) << 8) |
                static_cast<uint8_t>(base[pos + 3]));
  }
  return base.substr(pos);
}

// The photos the benchmark counts: "*.jpg" and "*.JPG", as the floor does.
bool IsJpg(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".jpg" || ext == ".JPG";
}

// The "*.jpg" and "*.JPG" photos of `dir` in name order; none (and a message)
// when it has none.
std::vector<std::filesystem::path> SortedJpgs(
    const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> photos;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && IsJpg(entry.path())) {
      photos.push_back(entry.path());
    }
  }
  if (photos.empty()) std::cerr << "no *.jpg or *.JPG photo in " << dir << "\n";
  std::sort(photos.begin(), photos.end());
  return photos;
}

}  // namespace

int Links(const std::filesystem::path& source,
          const std::filesystem::path& out_dir, int copies) {
  std::filesystem::create_directories(out_dir);
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (!IsJpg(entry.path())) continue;
    const std::string name = entry.path().filename().string();
    for (int k = 0; k < copies; ++k) {
      std::filesystem::create_hard_link(
          entry.path(), out_dir / (std::to_string(k) + "_" + name));
    }
  }
  return 0;
}

int Cycle(const std::filesystem::path& photo_dir,
          const std::filesystem::path& out_dir, int n) {
  const std::vector<std::filesystem::path> photos = SortedJpgs(photo_dir);
  if (photos.empty()) return 1;
  std::filesystem::create_directories(out_dir);
  for (int i = 0; i < n; ++i) {
    const std::filesystem::path& from = photos[i % photos.size()];
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "R%06d_", i);
    std::filesystem::copy_file(
        from, out_dir / (prefix + from.filename().string()),
        std::filesystem::copy_options::overwrite_existing);
  }
  std::cout << n << " copies of " << photos.size() << " photos in " << out_dir
            << "\n";
  return 0;
}

int Tree(const std::filesystem::path& photo_dir,
         const std::filesystem::path& out_dir, int n) {
  const std::vector<std::filesystem::path> photos = SortedJpgs(photo_dir);
  if (photos.empty()) return 1;
  std::vector<std::string> heads;
  for (const auto& photo : photos) {
    std::ifstream in(photo, std::ios::binary);
    std::string bytes(64 * 1024, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    heads.push_back(std::move(bytes));
  }
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i) % photos.size();
    char folder[16];
    std::snprintf(folder, sizeof folder, "%03d/%02d", i / 1000, i / 100 % 10);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "R%06d_", i);
    const std::filesystem::path dir = out_dir / folder;
    if (i % 100 == 0) std::filesystem::create_directories(dir);
    std::ofstream out(dir / (prefix + photos[k].filename().string()),
                      std::ios::binary);
    out << heads[k];
    if (!out) {
      std::cerr << "cannot write in " << dir << "\n";
      return 1;
    }
  }
  std::cout << n << " photos in " << (n + 99) / 100 << " folders of " << out_dir
            << "\n";
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--tree") {
    return Tree(argv[2], argv[3], std::stoi(argv[4]));
  }
  if (argc == 5 && std::string(argv[1]) == "--links") {
    return Links(argv[2], argv[3], std::stoi(argv[4]));
  }
  if (argc == 5 && std::string(argv[1]) == "--cycle") {
    return Cycle(argv[2], argv[3], std::stoi(argv[4]));
  }
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " BASE.jpg OUT_DIR N\n       "
              << argv[0] << " --links SRC_DIR OUT_DIR COPIES\n       "
              << argv[0] << " --cycle PHOTO_DIR OUT_DIR N\n       " << argv[0]
              << " --tree PHOTO_DIR OUT_DIR N\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream base;
  base << in.rdbuf();
  const std::string body = JpegBody(base.str());
  if (!in || body.size() < 1000) {
    std::cerr << "cannot read a JPEG picture from " << argv[1] << "\n";
    return 1;
  }
  const std::filesystem::path out_dir = argv[2];
  std::filesystem::create_directories(out_dir);
  const int n = std::stoi(argv[3]);
  for (int i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name,
                  i % 5 == 0 ? "IMG_%06d.JPG" : "IMG_%06d.jpg", i);
    std::ofstream out(out_dir / name, std::ios::binary);
    out << "\xFF\xD8" << ExifSegment(i, i % 2 == 0) << body;
    if (!out) {
      std::cerr << "cannot write " << (out_dir / name) << "\n";
      return 1;
    }
  }
  return 0;
}
