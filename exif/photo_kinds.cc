// File kinds by content and by name, and finding a photograph's sidecar.
#include "exif/photo_kinds.h"

#include <array>
#include <cstring>
#include <system_error>

namespace rideridu {
namespace {

// Recognises readable files by extension and picks the XMP sidecar that belongs to a photograph.
// FindSidecar lists the folder's .xmp files, and FindSidecarIn ranks those that IsSidecarFor
// accepts, working on names alone. Comparisons fold only ASCII letters, so any other byte must
// match exactly.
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
  // The size test comes first, as the subtraction would wrap for a text shorter than the tail.
  return text.size() >= tail.size() &&
         EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

constexpr std::array<std::string_view, 27> kExtensions = {
    ".jpg",  ".jpeg", ".heic", ".heif", ".hif", ".avif", ".tif",
    ".tiff", ".dng",  ".cr2",  ".cr3",  ".nef", ".nrw",  ".arw",
    ".sr2",  ".pef",  ".orf",  ".rw2",  ".raf", ".srw",  ".webp",
    ".png",  ".jxl",  ".mov",  ".mp4",  ".m4v", ".3gp"};

}  // namespace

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
  // A name whose only dot comes first, such as ".jpg", has no stem to match.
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
  // One worse than the lowest real rank, so the first match always fills `best` before the tie
  // test dereferences it.
  int best_rank = 6;
  for (const std::string& name : names) {
    if (!IsSidecarFor(name, photo_name)) continue;
    std::string_view base(name.data(), name.size() - 4);
    // IsSidecarFor leaves only two possible bases, the full name or the shorter stem, so the
    // length tells them apart. For IMG_1.JPG, "IMG_1.JPG.xmp" ranks 0, "img_1.jpg.xmp" 2 and
    // "IMG_1.XMP" 4.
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

// Does not throw for a folder that cannot be opened: the list is then empty, and an error midway
// keeps the names found so far.
std::vector<std::string> ListSidecarNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!EndsWithIgnoringCase(name, ".xmp")) continue;
    // A separate error code, so that an entry whose type cannot be read is skipped without ending
    // the loop, which stops on `ec`.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::filesystem::path> FindSidecar(
    const std::filesystem::path& photo) {
  std::filesystem::path folder = photo.parent_path();
  // A bare file name has an empty parent path, which cannot be listed, so the current folder
  // stands in and the result starts with "./".
  if (folder.empty()) folder = ".";
  const std::vector<std::string> names = ListSidecarNames(folder);
  std::optional<std::string> name =
      FindSidecarIn(photo.filename().string(), names);
  if (!name) return std::nullopt;
  return folder / *name;
}

}  // namespace rideridu
