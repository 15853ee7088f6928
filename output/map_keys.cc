// Reading and saving the map service keys.
#include "output/map_keys.h"

#include <string_view>

#include "base/atomic_file.h"
#include "base/file_error.h"
#include "output/file_ownership.h"
#include "output/small_file.h"

namespace rideridu {
namespace {

// Bytes from 0x80 up fail whether char is signed (they are negative, so below 0x20) or not (above
// 0x7E). Empty text passes, which SaveKey counts on.
bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::filesystem::path GoogleKeyFile(
    const std::filesystem::path& program_folder) {
  return program_folder / kGoogleKeyFileName;
}

std::filesystem::path BingKeyFile(const std::filesystem::path& program_folder) {
  return program_folder / kBingKeyFileName;
}

std::optional<std::string> ReadKey(const std::filesystem::path& key_file) {
  const std::optional<SmallFile> content =
      ReadSmallFile(key_file, kMaxKeyBytes, "Key file is too large");
  if (!content) return std::nullopt;
  // Someone else who may write the file chooses the key every page carries.
  const std::string problem =
      OwnershipProblem(content->owner, content->group, content->mode);
  if (!problem.empty()) throw FileError("Key file is " + problem);
  std::string_view key = content->bytes;
  // The mark goes before the trimming: its bytes are not white space, so they would shield any
  // blanks behind them and then fail the ASCII check.
  if (key.starts_with("\xEF\xBB\xBF")) key.remove_prefix(3);
  key = Trimmed(key);
  if (key.empty()) return std::nullopt;
  // The ends are already trimmed, so a line break found here lies inside the text, between two
  // lines.
  if (!IsPrintableAscii(key)) {
    throw FileError(
        "Key file holds more than one line or a character that is not "
        "printable ASCII");
  }
  return std::string(key);
}

bool SaveKey(const std::filesystem::path& key_file, const std::string& key) {
  // Only an empty key or one made of spaces ends here. A lone tab or line break also trims to
  // nothing, but is not printable and goes on to the KeyError below.
  if (Trimmed(key).empty() && IsPrintableAscii(key)) return false;
  if (key.size() > kMaxKeyBytes) {
    throw KeyError("The key is longer than " + std::to_string(kMaxKeyBytes) +
                   " characters; nothing was saved");
  }
  if (!IsPrintableAscii(key)) {
    throw KeyError(
        "A key is one line of printable ASCII characters; this one holds a "
        "line break or another character, and nothing was saved");
  }
  // Opened only after the checks, so a refused key leaves the earlier file alone.
  AtomicFile file(key_file, FileMode::kOwnerOnly);
  file.Write(key);
  file.Commit();
  return true;
}

}  // namespace rideridu
