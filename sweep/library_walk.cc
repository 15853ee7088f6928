// The library walk: one listing of each folder, sorted once, with no stat for
// a plain file or folder (the directory entry's type says enough); subfolders
// are listed on background threads a little ahead of the walk.
#include "sweep/library_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "base/file_error.h"
#include "exif/photo_kinds.h"
#include "sweep/background_jobs.h"
#include "sweep/photo_files.h"
#include "sweep/sidecar_index.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error_number) {
  try {
    ThrowFileError(error_number);
  } catch (const FileError& e) {
    return e.what();
  }
}

std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, '/').append(name);
  return path;
}

// One kept entry of a folder's listing, sorted before anything is done with
// it so that photographs, subfolders and skips all come in path order.
struct Item {
  enum Kind { kPhoto, kFolder, kSkip };
  std::string name;
  Kind kind;
  const char* reason = nullptr;  // for kSkip
  // A photo's file, with --follow-links: the file a link leads to, or the
  // entry's own inode on the folder's device (device 0).
  dev_t device = 0;
  ino_t inode = 0;
};

// A folder's listing, made on a background thread ahead of the walk.
struct FolderListing {
  int open_error = 0;  // errno of an open that failed; nothing else is set
  bool identified = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<Item> items;  // in path order
  SidecarIndex sidecars;
  int list_error = 0;  // errno that ended the listing early
};

// Folders are listed ahead of the walk on background threads: a cold disk
// serves several at once, and a warm one lets the second core sort while the
// first walks. The walk keeps the next kFoldersAhead subfolders of the folder
// it walks in the making, and each of those, once listed, starts its own
// subfolders' listings while fewer than kListingsAhead wait to be walked, so
// the walk seldom waits for a listing however deep the tree. Both bound the
// memory of listings made ahead, whatever the library.
constexpr size_t kFoldersAhead = 16;
constexpr size_t kListingsAhead = 256;
constexpr int kListingThreads = 8;

class Walker {
 public:
  Walker(const std::filesystem::path& root, const WalkOptions& options,
         const WalkSkipStep& skip, const std::atomic<bool>* cancel,
         OpenFolderFunction open_folder)
      : root_(root.string()),
        options_(options),
        skip_(skip),
        cancel_(cancel),
        open_folder_(open_folder != nullptr ? open_folder : &OpenFolder) {}

  PhotoPaths Run() {
    const int fd = open_folder_(root_.c_str());
    if (fd < 0) {
      const int error = errno;
      if (error == ENOENT) throw FileError("Folder not found");
      if (error == ENOTDIR) throw FileError("Not a folder");
      ThrowFileError(error);
    }
    Walk(ListOpened(fd, 0), std::string(), 0);
    paths_.ShrinkToFit();
    return std::move(paths_);
  }

 private:
  static int OpenFolder(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }

  bool Cancelled() const {
    return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
  }

  void Skip(std::string path, std::string reason, bool folder) {
    if (skip_)
      skip_(
          WalkSkip{std::move(path), std::move(reason), folder, paths_.size()});
  }

  bool MayEnter(int depth) const {
    return options_.recursive &&
           (options_.max_depth < 0 || depth < options_.max_depth);
  }

  void Walk(FolderListing listing, const std::string& relative, int depth) {
    if (listing.identified) {
      for (const auto& [dev, ino] : ancestors_) {
        if (dev == listing.device && ino == listing.inode) {
          Skip(relative, "Symbolic link loop, not entered", true);
          return;
        }
      }
      // A folder reached again by another way (links that meet, a diamond)
      // was walked under its first path in path order: its photographs are in
      // the list once, and a tree of links costs each folder one listing.
      if (!entered_.insert({listing.device, listing.inode}).second) return;
    }
    if (listing.list_error != 0) {
      // What was listed before the error is kept; the folder is named.
      Skip(relative.empty() ? "." : relative,
           "Folder cannot be read: " + ErrorText(listing.list_error), true);
    }
    std::deque<std::future<FolderListing>> ahead;
    size_t next_to_list = 0;
    const auto list_ahead = [&] {
      for (;
           next_to_list < listing.items.size() && ahead.size() < kFoldersAhead;
           ++next_to_list) {
        const Item& item = listing.items[next_to_list];
        if (item.kind != Item::kFolder) continue;
        ahead.push_back(
            TakeOrStartListing(Join(relative, item.name), depth + 1));
      }
    };
    list_ahead();
    bool folder_added = false;
    ancestors_.emplace_back(listing.device, listing.inode);
    for (const Item& item : listing.items) {
      if (Cancelled()) break;
      switch (item.kind) {
        case Item::kPhoto:
          // With links followed, a photo file reached by a second path was
          // taken under its first path in path order.
          if (options_.follow_links &&
              !taken_.insert({item.device != 0 ? item.device : listing.device,
                              item.inode})
                   .second) {
            break;
          }
          if (!folder_added) {
            paths_.AddFolder(relative);
            folder_added = true;
          }
          paths_.Add(item.name, listing.sidecars.Find(item.name));
          break;
        case Item::kSkip:
          Skip(Join(relative, item.name), item.reason, false);
          break;
        case Item::kFolder: {
          FolderListing sub_listing = ahead.front().get();
          ahead.pop_front();
          list_ahead();
          const std::string sub = Join(relative, item.name);
          if (sub_listing.open_error != 0) {
            Skip(sub,
                 "Folder cannot be read: " + ErrorText(sub_listing.open_error),
                 true);
            break;
          }
          // The next photograph of this folder belongs to it again.
          Walk(std::move(sub_listing), sub, depth + 1);
          folder_added = false;
          break;
        }
      }
    }
    ancestors_.pop_back();
  }

  // The listing of `relative` started ahead, or started now.
  std::future<FolderListing> TakeOrStartListing(const std::string& relative,
                                                int depth) {
    {
      std::lock_guard lock(started_mutex_);
      if (auto it = started_.find(relative); it != started_.end()) {
        std::future<FolderListing> listing = std::move(it->second);
        started_.erase(it);
        return listing;
      }
    }
    return jobs_.Run(
        [this, relative, depth] { return ListAhead(relative, depth); });
  }

  // On a background thread: lists `relative`, then starts its subfolders'
  // listings while there is room for them.
  FolderListing ListAhead(const std::string& relative, int depth) {
    FolderListing listing = ListFolder(relative, depth);
    std::lock_guard lock(started_mutex_);
    for (const Item& item : listing.items) {
      if (started_.size() >= kListingsAhead) break;
      if (item.kind != Item::kFolder) continue;
      std::string sub = Join(relative, item.name);
      started_.emplace(sub, jobs_.Run([this, sub, depth] {
        return ListAhead(sub, depth + 1);
      }));
    }
    return listing;
  }

  // Touches nothing of the walk's own state.
  FolderListing ListFolder(const std::string& relative, int depth) const {
    const int fd = open_folder_((root_ + "/" + relative).c_str());
    if (fd < 0) {
      FolderListing listing;
      listing.open_error = errno;
      return listing;
    }
    return ListOpened(fd, depth);
  }

  // Lists the open folder `fd` and closes it.
  FolderListing ListOpened(int fd, int depth) const {
    FolderListing listing;
    struct stat self = {};
    if (::fstat(fd, &self) == 0) {
      listing.identified = true;
      listing.device = self.st_dev;
      listing.inode = self.st_ino;
    }
    std::vector<std::string> sidecars;
    listing.list_error = List(fd, depth, listing.items, sidecars);
    listing.sidecars = SidecarIndex(std::move(sidecars));
    std::sort(listing.items.begin(), listing.items.end(),
              [](const Item& a, const Item& b) {
                return PhotoNameLess(a.name, b.name);
              });
    return listing;
  }

  // Reads the folder's entries into `items` and closes `fd`; returns the error
  // number that ended the listing early, or 0.
  int List(int fd, int depth, std::vector<Item>& items,
           std::vector<std::string>& sidecars) const {
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      const int error = errno;
      ::close(fd);
      return error;
    }
    const bool enter = MayEnter(depth);
    int error = 0;
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        error = errno;
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (options_.recursive && name.front() == '.') continue;
      const bool photo = IsPhotoFileName(name);
      unsigned char type = entry->d_type;
      if (type == DT_UNKNOWN) {
        struct stat info;
        if (::fstatat(::dirfd(dir), entry->d_name, &info,
                      AT_SYMLINK_NOFOLLOW) != 0) {
          continue;  // gone since it was listed
        }
        type = S_ISLNK(info.st_mode)   ? DT_LNK
               : S_ISDIR(info.st_mode) ? DT_DIR
               : S_ISREG(info.st_mode) ? DT_REG
                                       : DT_FIFO;
      }
      if (type == DT_LNK) {
        if (!photo && !(enter && options_.follow_links)) continue;
        struct stat target;
        if (::fstatat(::dirfd(dir), entry->d_name, &target, 0) != 0) {
          if (!photo) continue;
          const char* reason = errno == ELOOP    ? "Symbolic link loop"
                               : errno == ENOENT ? "Broken symbolic link"
                                                 : "File access denied";
          items.push_back({std::string(name), Item::kSkip, reason});
          continue;
        }
        type = S_ISDIR(target.st_mode)   ? DT_DIR
               : S_ISREG(target.st_mode) ? DT_REG
                                         : DT_FIFO;
        if (type == DT_DIR && !options_.follow_links) continue;
        if (type == DT_REG && photo) {
          items.push_back({std::string(name), Item::kPhoto, nullptr,
                           target.st_dev, target.st_ino});
          continue;
        }
      }
      if (type == DT_REG) {
        if (photo) {
          items.push_back(
              {std::string(name), Item::kPhoto, nullptr, 0, entry->d_ino});
        } else if (IsXmpName(name)) {
          sidecars.emplace_back(name);
        }
      } else if (type == DT_DIR) {
        // The Open map's thumbnails are this program's output, not photos.
        if (enter && name != kThumbnailFolder)
          items.push_back({std::string(name), Item::kFolder});
      } else if (photo) {
        items.push_back({std::string(name), Item::kSkip, "Not a regular file"});
      }
    }
    ::closedir(dir);
    return error;
  }

  std::string root_;
  const WalkOptions& options_;
  const WalkSkipStep& skip_;
  const std::atomic<bool>* cancel_;
  OpenFolderFunction open_folder_;
  PhotoPaths paths_;
  std::vector<std::pair<dev_t, ino_t>> ancestors_;
  std::set<std::pair<dev_t, ino_t>> entered_;
  std::set<std::pair<dev_t, ino_t>> taken_;  // photo files, with links followed
  // Listings started ahead by the listing of their parent, by path.
  std::mutex started_mutex_;
  std::unordered_map<std::string, std::future<FolderListing>> started_;
  BackgroundJobs jobs_{kListingThreads};  // last: stopped before the rest goes
};

}  // namespace

PhotoPaths WalkLibrary(const std::filesystem::path& root,
                       const WalkOptions& options, const WalkSkipStep& skip,
                       const std::atomic<bool>* cancel,
                       OpenFolderFunction open_folder) {
  return Walker(root, options, skip, cancel, open_folder).Run();
}

}  // namespace rideridu
