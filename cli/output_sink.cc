// The output file's place, and "-o -" through a stand-in file.
#include "cli/output_sink.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <system_error>

#include "base/file_error.h"
#include "output/output_path.h"

namespace rideridu::cli {

namespace fs = std::filesystem;

OutputSink::OutputSink(const fs::path& photo_folder, const std::string& output,
                       const std::string& usual_name) {
  if (output == "-") {
    to_stdout_ = true;
    // The writers write whole files atomically; standard output gets the
    // file once it is complete, so a failed run writes nothing there either.
    const fs::path folder =
        ::access(".", W_OK) == 0 ? fs::path(".") : fs::temp_directory_path();
    file_ = folder / (".rideridu-stdout-" + std::to_string(::getpid()) + "-" +
                      usual_name);
    return;
  }
  if (!output.empty() && output.back() == '/') {
    // "-o maps/": the last folder is made when its parent is there, as
    // mkdir would; a mistyped parent stays an error.
    const fs::path folder = fs::path(output).parent_path();
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
      const fs::path parent = folder.parent_path();
      if (fs::is_directory(parent.empty() ? "." : parent, ec) &&
          !fs::create_directory(folder, ec) && ec) {
        ThrowFileError(ec.value());
      }
    }
  }
  file_ = OutputFilePath(photo_folder, output, usual_name);
}

OutputSink::~OutputSink() {
  if (to_stdout_) {
    std::error_code ec;
    fs::remove(file_, ec);
  }
}

std::string OutputSink::shown() const {
  return to_stdout_ ? "standard output" : file_.string();
}

void OutputSink::Deliver() {
  if (!to_stdout_) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) throw FileError("File not found");
  std::error_code ec;
  fs::remove(file_, ec);
  std::cout << in.rdbuf();
}

}  // namespace rideridu::cli
