// Lists a folder's photographs the way the window's file list shows them.
#include "sweep/photo_files.h"

#include <algorithm>
#include <system_error>

#include "base/file_error.h"
#include "exif/photo_kinds.h"

namespace rideridu {
namespace {

// ASCII letters only: file names are bytes, and the order must not depend on
// the environment's locale.
int AsciiLower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = AsciiLower(static_cast<unsigned char>(a[i]));
    const int cb = AsciiLower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool HasPhotoExtension(std::string_view name) {
  return HasReadableExtension(name);
}

}  // namespace

std::vector<std::string> ListPhotoFiles(const std::filesystem::path& folder) {
  // One string per photo and nothing else: the list is the only part of a
  // sweep that grows with the folder.
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec == std::errc::no_such_file_or_directory)
    throw FileError("Folder not found");
  if (ec == std::errc::not_a_directory) throw FileError("Not a folder");
  if (ec) ThrowFileError(ec.value());
  for (const std::filesystem::directory_iterator end; it != end;
       it.increment(ec)) {
    if (ec) ThrowFileError(ec.value());
    std::string name = it->path().filename().string();
    if (!HasPhotoExtension(name)) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    names.push_back(std::move(name));
  }
  if (ec) ThrowFileError(ec.value());
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) {
              const int order = CompareIgnoringCase(a, b);
              return order != 0 ? order < 0 : a < b;
            });
  return names;
}

std::string MarkerName(std::string_view file_name) {
  size_t cut = 4;
  if (HasReadableExtension(file_name)) {
    cut = file_name.size() - file_name.rfind('.');
  }
  if (file_name.size() <= cut) return "";
  return std::string(file_name.substr(0, file_name.size() - cut));
}

}  // namespace rideridu

namespace rideridu {

bool IsPhotoFileName(std::string_view name) { return HasPhotoExtension(name); }

bool PhotoNameLess(std::string_view a, std::string_view b) {
  const int order = CompareIgnoringCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

}  // namespace rideridu
