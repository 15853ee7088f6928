// Finds the program folder of rideridu-cli.
#include "cli/program_folder.h"

#include <system_error>

namespace rideridu::cli {

std::filesystem::path ProgramFolder(const std::string& given) {
  if (!given.empty()) return std::filesystem::absolute(given);
  std::error_code ec;
  const std::filesystem::path exe =
      std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace rideridu::cli
