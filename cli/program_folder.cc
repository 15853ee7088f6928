// Finds the program folder and the key folder of rideridu-cli.
#include "cli/program_folder.h"

#include <iostream>
#include <system_error>
#include <vector>

#include "cli/terminal_text.h"
#include "base/file_error.h"
#include "exif/text_encoding.h"
#include "output/config_folder.h"

namespace rideridu::cli {

std::filesystem::path ProgramFolder(const std::string& given) {
  if (!given.empty()) return std::filesystem::absolute(given);
  std::error_code ec;
  const std::filesystem::path exe =
      std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::optional<std::filesystem::path> KeyFolder(const std::string& given) {
  if (!given.empty()) return std::filesystem::absolute(given);
  try {
    std::vector<std::string> notes;
    std::filesystem::path folder =
        PrepareUserConfigFolder(ProgramFolder(given), &notes);
    // A file of an earlier install that was skipped stops nothing.
    for (const std::string& note : notes) {
      std::cerr << "rideridu-cli: note: " << TerminalText(ToUtf8(note)) << "\n";
    }
    return folder;
  } catch (const FileError& e) {
    // The error names the folder or file already.
    std::cerr << "rideridu-cli: " << TerminalText(ToUtf8(e.what())) << "\n";
    return std::nullopt;
  }
}

}  // namespace rideridu::cli
