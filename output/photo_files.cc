// Lists a folder's photographs the way the window's file list shows them.
#include "photo_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "atomic_file.h"
#include "exif/errors.h"

namespace rideridu {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  // The cast matters for bytes above 127: where char is signed they would be negative, which
  // std::tolower does not accept.
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::vector<std::string> ListPhotoFiles(const std::filesystem::path& folder) {
  // The lowered name is kept beside the real one so that sorting does not lower both names again
  // at each comparison.
  struct Named {
    std::string lower;
    std::string name;
  };
  std::vector<Named> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec == std::errc::no_such_file_or_directory)
    throw FileError("Path not found");
  if (ec) ThrowFileError(ec.value());
  // increment() reports a failure through ec, and the iterator then equals the end. The loop stops
  // as if the folder were finished, so the check after it is what keeps a partial list from being
  // returned as complete.
  for (const std::filesystem::directory_iterator end; it != end;
       it.increment(ec)) {
    if (ec) ThrowFileError(ec.value());
    std::string name = it->path().filename().string();
    std::string lower = LowerAscii(name);
    if (!EndsWith(lower, ".jpg") && !EndsWith(lower, ".jpeg")) continue;
    std::error_code type_ec;
    // A separate error code makes an entry whose type cannot be read merely skipped, instead of
    // ending the listing. A folder named "x.jpg" is left out here too.
    if (!it->is_regular_file(type_ec)) continue;
    found.push_back({std::move(lower), std::move(name)});
  }
  if (ec) ThrowFileError(ec.value());
  std::sort(found.begin(), found.end(), [](const Named& a, const Named& b) {
    // Case is ignored first, so "a.jpg" comes before "B.jpg". Names that differ only in case are
    // then ordered by their bytes, which keeps the list independent of the order the folder gives.
    return a.lower != b.lower ? a.lower < b.lower : a.name < b.name;
  });
  std::vector<std::string> names;
  names.reserve(found.size());
  for (Named& n : found) names.push_back(std::move(n.name));
  return names;
}

std::string MarkerName(std::string_view file_name) {
  const std::string lower = LowerAscii(file_name);
  // The name is expected to end in ".jpg" or ".jpeg", as those from ListPhotoFiles() do; other
  // endings are not checked and lose four bytes. A bare ".jpg" gives an empty name.
  size_t cut = 4;
  if (EndsWith(lower, ".jpeg")) cut = 5;
  if (file_name.size() <= cut) return "";
  return std::string(file_name.substr(0, file_name.size() - cut));
}

}  // namespace rideridu
