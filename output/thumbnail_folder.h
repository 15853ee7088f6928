// The folder of the Open map's thumbnails beside its pages: the program's own
// folder, listed once a run; which of its files are usable thumbnails, writing
// them, and removing those that no page in the folder refers to any more.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rideridu {

// A file larger than this under a thumbnail's name is no thumbnail of ours.
inline constexpr int64_t kMaxThumbnailFileBytes = 256 * 1024;

// The name of a photograph's thumbnail (without ".jpg"): a hash of its
// relative path, size and modification time, so that a changed photograph
// gets a new one. 16 lower-case hexadecimal digits.
std::string ThumbnailKey(std::string_view relative_path, uint64_t size,
                         int64_t modified_ns);

// The list of the thumbnails a page refers to, kept in OpenMap_files/pages:
// "<page file name>.thumbnails", one key a line.
std::string ThumbnailListName(const std::string& page_name);

class ThumbnailFolder {
 public:
  // Creates page_folder/OpenMap_files when it is missing, opens it, lists it
  // and removes the temporary files that writers killed long ago left there.
  // Holds a shared lock on it until Adopt or the end, so that no other page's
  // clean-up removes thumbnails made here before this page lists them. Throws
  // FileErrorAt naming the folder when it is a link, not a folder, or not the
  // user's own.
  explicit ThumbnailFolder(const std::filesystem::path& page_folder);
  ~ThumbnailFolder();
  ThumbnailFolder(const ThumbnailFolder&) = delete;
  ThumbnailFolder& operator=(const ThumbnailFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Whether a usable thumbnail stands under `key`'s name: a regular file of
  // the user's, not empty and at most kMaxThumbnailFileBytes. Safe on any
  // thread.
  bool Has(const std::string& key) const;
  // The thumbnail's bytes, opened without following a link, when it is
  // usable and starts as a JPEG does; empty otherwise. Safe on any thread.
  std::string Read(const std::string& key) const;
  // Writes `jpeg` under `key`'s name, replacing whatever file or link stands
  // there. Thumbnails are a cache: no sync. Safe on any thread. Throws
  // FileErrorAt naming the thumbnail.
  void Write(const std::string& key, std::string_view jpeg);

  // Once the page `page_name` is in place: records `keys` as its thumbnails,
  // then removes every thumbnail that no page of the folder lists (lists of
  // pages that are gone go too). Returns how many were removed. Errors in
  // the removal are ignored; a list that cannot be written throws FileErrorAt.
  int Adopt(const std::string& page_name, const std::vector<std::string>& keys);

 private:
  std::filesystem::path page_folder_;
  std::filesystem::path path_;
  int fd_ = -1;
  // Names of thumbnail form found by the listing ("<key>.jpg").
  std::unordered_set<std::string> listed_;
};

}  // namespace rideridu
