// The journal of a geotagging run: every sidecar it created or changed, with
// its earlier content, so that an undo puts the folder back byte for byte.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rideridu {

// The folder of journals inside a photo folder.
inline constexpr const char* kJournalFolder = ".rideridu-geotag";

class GeotagJournal {
 public:
  // Creates a new journal file: `file` when given, else
  // FOLDER/.rideridu-geotag/<UTC time>.tsv. Throws FileError.
  static GeotagJournal Create(const std::filesystem::path& folder,
                              const std::optional<std::filesystem::path>& file);
  GeotagJournal(GeotagJournal&& other) noexcept;
  GeotagJournal& operator=(GeotagJournal&&) = delete;
  ~GeotagJournal();

  // Appends one sidecar and makes the line durable, before the sidecar is
  // written: a run killed between the two leaves a line whose sidecar is
  // still as it was, which the undo recognises. `earlier` is none for a
  // sidecar that did not exist. Throws FileError.
  void Record(const std::filesystem::path& sidecar,
              const std::optional<std::string>& earlier,
              std::string_view written);

  const std::filesystem::path& path() const { return path_; }
  size_t entries() const { return entries_; }

 private:
  GeotagJournal(std::filesystem::path path, int fd)
      : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_ = -1;
  size_t entries_ = 0;
};

struct UndoResult {
  size_t restored = 0;   // sidecars given their earlier content back
  size_t removed = 0;    // sidecars the run had created, removed
  size_t unchanged = 0;  // already as they were before the run
  // Sidecars changed since the run (or that could not be put back), with the
  // reason; they are left alone.
  std::vector<std::pair<std::filesystem::path, std::string>> left_alone;
  // The journal (and its folder, once empty) was removed: everything is as it
  // was before the run.
  bool journal_removed = false;
};

// Undoes a run, last sidecar first. Throws FileError when the journal cannot
// be read, and FileError("Not a geotag journal") for a file of another form.
UndoResult UndoJournal(const std::filesystem::path& journal);

// The whole of a regular file, or none when there is no file. Throws
// FileError for anything else (a FIFO, no permission, a read error).
std::optional<std::string> ReadFileIfThere(const std::filesystem::path& path);

}  // namespace rideridu
