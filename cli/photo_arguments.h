// Which photographs a command takes: several PHOTO or FOLDER arguments, more
// of them from a file (--files-from), narrowed by kind (--ext) and by path
// (--exclude), as exiftool and rsync users expect.
#pragma once

#include <CLI/CLI.hpp>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sweep/library_walk.h"
#include "sweep/marker_sweep.h"

namespace rideridu::cli {

struct PhotoChoice {
  std::vector<std::string> arguments;   // PHOTO or FOLDER; none: "."
  std::vector<std::string> extensions;  // "heic,jpg", "-mov"
  std::vector<std::string> excludes;    // globs on the relative path
  std::string files_from;               // "-": standard input
  bool null_separated = false;          // --files-from names end in NUL
};

// An argument that stops the command: `path` as given, `what` the reason.
class ArgumentError : public std::runtime_error {
 public:
  ArgumentError(const std::string& reason, std::string path)
      : std::runtime_error(reason), path(std::move(path)) {}
  std::string path;
};

// --ext and --exclude: whether a photograph is taken, by its path relative
// to the argument it came from.
class PhotoFilter {
 public:
  explicit PhotoFilter(const PhotoChoice& choice);
  // A folder (one the walk could not enter) is judged by --exclude alone.
  bool Admits(std::string_view relative_path, bool folder = false) const;
  bool empty() const {
    return only_.empty() && never_.empty() && excludes_.empty();
  }

 private:
  std::vector<std::string> only_;  // lower-case extensions without the dot
  std::vector<std::string> never_;
  std::vector<std::string> excludes_;
};

// The PHOTO/FOLDER arguments, --ext, --exclude, --files-from and -0.
// `argument_help` describes the arguments.
void AddPhotoChoiceOptions(CLI::App* command, PhotoChoice& choice,
                           const std::string& argument_help);

// The arguments with those of --files-from after them; "." when there are
// none. Throws ArgumentError when the file cannot be read.
std::vector<std::string> PhotoArguments(const PhotoChoice& choice);

// The photographs of every argument in the order given, each folder walked
// (its tree with walk.recursive) in path order, a photograph argument taken as
// it is. The set's root is the one folder argument itself, or else the
// deepest folder holding every argument; paths and the walk's skips are
// relative to it. Throws ArgumentError for an argument that is neither a
// folder nor named like a photograph, and for a folder argument that cannot
// be listed.
PhotoSet ChoosePhotos(const PhotoChoice& choice, const WalkOptions& walk,
                      const std::atomic<bool>* cancel);

}  // namespace rideridu::cli
