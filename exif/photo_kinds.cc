// File kinds by content and by name, and finding a photograph's sidecar.
#include "exif/photo_kinds.h"

#include <array>
#include <cstring>
#include <system_error>

namespace rideridu {
namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

constexpr std::array<std::string_view, 27> kExtensions = {
    ".jpg",  ".jpeg", ".heic", ".heif", ".hif", ".avif", ".tif",
    ".tiff", ".dng",  ".cr2",  ".cr3",  ".nef", ".nrw",  ".arw",
    ".sr2",  ".pef",  ".orf",  ".rw2",  ".raf", ".srw",  ".webp",
    ".png",  ".jxl",  ".mov",  ".mp4",  ".m4v", ".3gp"};

bool StartsWith(std::string_view bytes, std::string_view head) {
  return bytes.size() >= head.size() &&
         std::memcmp(bytes.data(), head.data(), head.size()) == 0;
}

// An XML text that holds an XMP packet: after a byte-order mark and white
// space, "<?xpacket", "<x:xmpmeta", "<rdf:RDF" or an XML declaration. Which
// one it is, the XML parser says later.
bool LooksLikeXmp(const std::string& bytes) {
  size_t i = 0;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' ||
                              bytes[i] == '\r' || bytes[i] == '\n')) {
    ++i;
  }
  std::string rest = bytes.substr(i);
  return StartsWith(rest, "<?xpacket") || StartsWith(rest, "<x:xmpmeta") ||
         StartsWith(rest, "<rdf:RDF") || StartsWith(rest, "<?xml");
}

}  // namespace

ContainerKind DetectContainer(ByteSource& source) {
  char bytes[16];
  source.ReadFilledInto(0, reinterpret_cast<uint8_t*>(bytes), sizeof bytes);
  const std::string_view head(
      bytes, static_cast<size_t>(std::min<int64_t>(16, source.size())));
  if (StartsWith(head, "\xFF\xD8")) return ContainerKind::kJpeg;
  if (StartsWith(head, std::string_view("II*\0", 4)) ||
      StartsWith(head, std::string_view("MM\0*", 4)) ||
      StartsWith(head, "IIRO") || StartsWith(head, "IIRS") ||
      StartsWith(head, "MMOR") ||
      StartsWith(head, std::string_view("IIU\0", 4))) {
    return ContainerKind::kTiff;
  }
  if (StartsWith(head, "FUJIFILMCCD-RAW")) return ContainerKind::kRaf;
  if (StartsWith(head, "\x89PNG\r\n\x1A\n")) return ContainerKind::kPng;
  if (StartsWith(head, "RIFF") && head.size() >= 12 &&
      head.substr(8, 4) == "WEBP") {
    return ContainerKind::kWebp;
  }
  if (StartsWith(head, std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12))) {
    return ContainerKind::kJxlContainer;
  }
  if (StartsWith(head, "\xFF\x0A")) return ContainerKind::kJxlCodestream;
  if (head.size() >= 8) {
    std::string_view type(head.data() + 4, 4);
    if (type == "ftyp") return ContainerKind::kIsoBoxes;
    if (type == "moov" || type == "mdat" || type == "wide" || type == "free" ||
        type == "skip" || type == "pnot") {
      return ContainerKind::kQuickTime;
    }
  }
  if (LooksLikeXmp(source.ReadFilled(0, 64))) return ContainerKind::kXmp;
  return ContainerKind::kUnknown;
}

bool HasReadableExtension(std::string_view file_name) {
  for (std::string_view extension : kExtensions) {
    if (EndsWithIgnoringCase(file_name, extension)) return true;
  }
  return false;
}

bool IsSidecarFor(std::string_view sidecar_name, std::string_view photo_name) {
  if (!EndsWithIgnoringCase(sidecar_name, ".xmp") || photo_name.empty()) {
    return false;
  }
  std::string_view base = sidecar_name.substr(0, sidecar_name.size() - 4);
  if (base.empty()) return false;
  if (EqualIgnoringCase(base, photo_name)) return true;  // NAME.EXT.xmp
  size_t dot = photo_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return EqualIgnoringCase(base, photo_name.substr(0, dot));  // NAME.xmp
}

std::optional<std::string> FindSidecarIn(
    std::string_view photo_name, const std::vector<std::string>& names) {
  // Ranks: 0 NAME.EXT.xmp exactly, 1 NAME.EXT spelled as the photo's with
  // ".xmp" in another case, 2 NAME.EXT.xmp in another case; 3 to 5 the same
  // for NAME.xmp. Among equals the first name in byte order, so the choice
  // never depends on the listing's order.
  std::optional<std::string> best;
  int best_rank = 6;
  for (const std::string& name : names) {
    if (!IsSidecarFor(name, photo_name)) continue;
    std::string_view base(name.data(), name.size() - 4);
    int rank = base.size() == photo_name.size() ? 0 : 3;
    if (base != photo_name.substr(0, base.size())) {
      rank += 2;
    } else if (std::string_view(name).substr(base.size()) != ".xmp") {
      rank += 1;
    }
    if (rank < best_rank || (rank == best_rank && name < *best)) {
      best = name;
      best_rank = rank;
    }
  }
  return best;
}

std::vector<std::string> ListSidecarNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!EndsWithIgnoringCase(name, ".xmp")) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::filesystem::path> FindSidecar(
    const std::filesystem::path& photo) {
  std::filesystem::path folder = photo.parent_path();
  if (folder.empty()) folder = ".";
  const std::vector<std::string> names = ListSidecarNames(folder);
  std::optional<std::string> name =
      FindSidecarIn(photo.filename().string(), names);
  if (!name) return std::nullopt;
  return folder / *name;
}

}  // namespace rideridu
