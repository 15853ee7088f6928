// Where an output command's file goes: the usual name in the photo folder, a
// file or folder given with -o (a last folder made on the way), or standard
// output for "-o -".
#pragma once

#include <filesystem>
#include <string>

namespace rideridu::cli {

class OutputSink {
 public:
  // Throws FileError when a folder given as "DIR/" cannot be made.
  OutputSink(const std::filesystem::path& photo_folder,
             const std::string& output, const std::string& usual_name);
  OutputSink(const OutputSink&) = delete;
  OutputSink& operator=(const OutputSink&) = delete;
  // Removes a stand-in file that was not delivered.
  ~OutputSink();

  // The file the writer writes. For standard output a hidden stand-in in the
  // current folder (so that links are relative to it), or in the temporary
  // folder when the current one cannot be written.
  const std::filesystem::path& file() const { return file_; }
  bool to_stdout() const { return to_stdout_; }
  // How the messages name the output: the file, or "standard output".
  std::string shown() const;

  // For standard output: copies the written stand-in there and removes it.
  // Throws FileError when it cannot be read.
  void Deliver();

 private:
  std::filesystem::path file_;
  bool to_stdout_ = false;
};

}  // namespace rideridu::cli
