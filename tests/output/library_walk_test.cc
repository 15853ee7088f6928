// The library walk: path order over a tree, what it leaves out and why, links
// and loops, and the flat walk that lists a folder as it always was.
#include "sweep/library_walk.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_error.h"
#include "sweep/photo_files.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TempFolder;

// Builds small trees of files, links and a FIFO in a temporary folder, walks them, and compares
// the listed paths and the reported skips with exact expected lists. Touch and Link lay out a
// tree, Walk runs WalkLibrary over it and returns the paths as strings, and skips_ holds what the
// callback reported. Tests that need another root or followed links call WalkLibrary through their
// own lambda and add to the same skips_. The last tests look at the PhotoPaths list itself: its
// sidecars, its folders, and the errors a bad root throws.
class WalkTest : public ::testing::Test {
 protected:
  void Touch(const std::string& relative) {
    const fs::path path = root_.path() / relative;
    fs::create_directories(path.parent_path());
    testing::WriteFile(path, "\xFF\xD8");
  }
  // The target is stored in the link as given, so a relative one is resolved from the link's own
  // folder, not from root_. It need not exist, which is how the dangling links are made.
  void Link(const std::string& target, const std::string& relative) {
    const fs::path path = root_.path() / relative;
    fs::create_directories(path.parent_path());
    fs::create_symlink(target, path);
  }
  std::vector<std::string> Walk(const WalkOptions& options,
                                OpenFolderFunction open_folder = nullptr) {
    // Cleared on each call, so a check of skips_ after several walks sees the last one only.
    skips_.clear();
    const PhotoPaths paths = WalkLibrary(
        root_.path(), options,
        [&](const WalkSkip& s) {
          skips_.push_back(s.path + ": " + s.reason +
                           (s.folder ? " (folder)" : ""));
        },
        nullptr, open_folder);
    std::vector<std::string> out;
    for (size_t i = 0; i < paths.size(); ++i) out.push_back(paths.Path(i));
    return out;
  }

  TempFolder root_;
  std::vector<std::string> skips_;
};

// Names are compared level by level and without regard to case. The folder 2023 comes before
// 2023.jpg, though comparing whole paths by bytes would reverse them, since '.' sorts before '/'.
// Likewise a/c.jpeg comes before B/a.jpg.
TEST_F(WalkTest, ListsATreeInPathOrderWithTheFileListsNameOrder) {
  for (const char* p :
       {"2023/02/x.jpg", "2023/01/z.jpg", "2023/01/A.JPG", "b.jpg", "2023.jpg",
        "a/c.jpeg", "2023/01/notes.txt", "B/a.jpg"}) {
    Touch(p);
  }
  EXPECT_THAT(Walk({.recursive = true}),
              ElementsAre("2023/01/A.JPG", "2023/01/z.jpg", "2023/02/x.jpg",
                          "2023.jpg", "a/c.jpeg", "B/a.jpg", "b.jpg"));
  EXPECT_THAT(skips_, IsEmpty());
  // Depth counts the folders below the root: 1 still reaches a/c.jpeg but not 2023/01/z.jpg, and 0
  // leaves the root's own files.
  EXPECT_THAT(Walk({.recursive = true, .max_depth = 1}),
              ElementsAre("2023.jpg", "a/c.jpeg", "B/a.jpg", "b.jpg"));
  EXPECT_THAT(Walk({.recursive = true, .max_depth = 0}),
              ElementsAre("2023.jpg", "b.jpg"));
}

// Without recursion a hidden photo is listed and so is a link to a file, while sub/c.jpg is not.
// B.jpg and b.JPG differ only in case, and the capital comes first; the two need a file system
// that tells case apart.
TEST_F(WalkTest, FlatWalkListsWhatListPhotoFilesLists) {
  for (const char* p :
       {"b.JPG", ".hidden.jpg", "a.jpeg", "sub/c.jpg", "B.jpg", "x.txt"}) {
    Touch(p);
  }
  Link("a.jpeg", "link.jpg");
  EXPECT_EQ(Walk({}), ListPhotoFiles(root_.path()));
  EXPECT_THAT(Walk({}), ElementsAre(".hidden.jpg", "a.jpeg", "B.jpg", "b.JPG",
                                    "link.jpg"));
}

TEST_F(WalkTest, RecursiveWalkSkipsHiddenNamesSilently) {
  Touch(".thumbs/a.jpg");
  Touch("._IMG_0001.JPG");
  Touch("IMG_0001.JPG");
  EXPECT_THAT(Walk({.recursive = true}), ElementsAre("IMG_0001.JPG"));
  EXPECT_THAT(skips_, IsEmpty());
}

TEST_F(WalkTest, NamesEveryEntryLeftOutInPathOrder) {
  Touch("a/ok.jpg");
  // A FIFO named like a photo must be recognised by its type: opening one to read would block
  // until a writer came.
  ASSERT_EQ(::mkfifo((root_.path() / "a/fifo.jpg").c_str(), 0600), 0);
  Link("missing.jpg", "a/dangling.jpg");
  // The link names itself, so resolving it fails with a loop rather than with a missing target.
  Link("loop.jpg", "a/loop.jpg");
  Link("missing", "a/dangling-folder");  // not named like a photo: silent
  EXPECT_THAT(Walk({.recursive = true}), ElementsAre("a/ok.jpg"));
  EXPECT_THAT(skips_, ElementsAre("a/dangling.jpg: Broken symbolic link",
                                  "a/fifo.jpg: Not a regular file",
                                  "a/loop.jpg: Symbolic link loop"));
}

TEST_F(WalkTest, FollowsLinksToFoldersOnlyWhenAskedAndNeverIntoALoop) {
  Touch("photos/2024/a.jpg");
  Touch("elsewhere/b.jpg");
  Link("../elsewhere", "photos/trip");
  // This leads from photos/2024 back to photos, the root of the walk, so entering it would never
  // end.
  Link("..", "photos/2024/up");
  // Unlike Walk, this starts below root_, so that elsewhere lies outside the walked tree and b.jpg
  // can only come through the link. It does not clear skips_.
  const auto walk = [&](bool follow) {
    WalkOptions options{.recursive = true, .follow_links = follow};
    std::vector<std::string> out;
    const PhotoPaths paths = WalkLibrary(
        root_.path() / "photos", options,
        [&](const WalkSkip& s) { skips_.push_back(s.path + ": " + s.reason); });
    for (size_t i = 0; i < paths.size(); ++i) out.push_back(paths.Path(i));
    return out;
  };
  skips_.clear();
  EXPECT_THAT(walk(false), ElementsAre("2024/a.jpg"));
  EXPECT_THAT(skips_, IsEmpty());
  EXPECT_THAT(walk(true), ElementsAre("2024/a.jpg", "trip/b.jpg"));
  EXPECT_THAT(skips_, ElementsAre("2024/up: Symbolic link loop, not entered"));
}

// Each level holds a photograph and two links to the next level: walked once
// for every path, eighteen levels would list 2^19 - 1 photographs.
TEST_F(WalkTest, ADiamondOfLinksEntersEachFolderOnceUnderItsFirstPath) {
  constexpr int kLevels = 18;
  for (int level = 0; level <= kLevels; ++level) {
    const std::string folder = "levels/" + std::to_string(level);
    Touch(folder + "/p" + std::to_string(level) + ".jpg");
    if (level < kLevels) {
      for (const char* side : {"/a", "/b"}) {
        Link("../" + std::to_string(level + 1), folder + side);
      }
    }
  }
  // The root is itself a link. The longest path then crosses nineteen links, below the forty at
  // which Linux gives up with ELOOP; many more levels would run into that limit.
  Link("levels/0", "root");
  const PhotoPaths paths = WalkLibrary(
      root_.path() / "root", {.recursive = true, .follow_links = true},
      [&](const WalkSkip& s) { skips_.push_back(s.path + ": " + s.reason); });
  // Path order: a level's link "a" comes before its photograph.
  std::vector<std::string> expected;
  // The walk goes down through "a" before it takes a level's own photo, so the deepest comes
  // first: level 2 gives a/a/p2.jpg and level 0, last of all, p0.jpg. Every "b" leads to a folder
  // already entered and adds nothing.
  for (int level = kLevels; level >= 0; --level) {
    std::string path;
    for (int i = 0; i < level; ++i) path += "a/";
    expected.push_back(path + "p" + std::to_string(level) + ".jpg");
  }
  std::vector<std::string> walked;
  for (size_t i = 0; i < paths.size(); ++i) walked.push_back(paths.Path(i));
  EXPECT_EQ(walked, expected);
  EXPECT_THAT(skips_, IsEmpty());  // a diamond is no loop and no error
}

// With links followed, a photo file reached by two paths (a link to the
// file, a hard link, a folder reached twice) is mapped once, under its first
// path in path order; without, each path is a photo of its own.
TEST_F(WalkTest, APhotoReachedByTwoPathsIsTakenOnce) {
  Touch("a/photo.jpg");
  Touch("a/other.jpg");
  Link("../a/photo.jpg", "b/same.jpg");
  fs::create_directories(root_.path() / "c");
  // A hard link is a regular file with a name of its own, so only the file's identity, not its
  // type or a link target, can show that it is a/other.jpg again.
  fs::create_hard_link(root_.path() / "a/other.jpg",
                                    root_.path() / "c/other-too.jpg");
  const auto walk = [&](bool follow) {
    const PhotoPaths paths =
        WalkLibrary(root_.path(), {.recursive = true, .follow_links = follow},
                    [&](const WalkSkip& s) { skips_.push_back(s.path); });
    std::vector<std::string> walked;
    for (size_t i = 0; i < paths.size(); ++i) walked.push_back(paths.Path(i));
    return walked;
  };
  EXPECT_THAT(walk(true), ElementsAre("a/other.jpg", "a/photo.jpg"));
  EXPECT_THAT(walk(false), ElementsAre("a/other.jpg", "a/photo.jpg",
                                       "b/same.jpg", "c/other-too.jpg"));
  // Neither walk cleared skips_, so this covers both: a photo dropped as a duplicate is not
  // reported as a skip.
  EXPECT_THAT(skips_, IsEmpty());
}

// Stands in for the opener of folders and keeps the contract of open(2): a descriptor, or -1 with
// errno set. The EACCES set here is what the skip reports as "File access denied". It matches
// "locked" anywhere in the path it is given.
int FailOnLocked(const char* path) {
  if (std::strstr(path, "locked") != nullptr) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TEST_F(WalkTest, NamesAFolderItCannotReadAndGoesOn) {
  Touch("a.jpg");
  Touch("locked/b.jpg");
  Touch("z/c.jpg");
  EXPECT_THAT(Walk({.recursive = true}, &FailOnLocked),
              ElementsAre("a.jpg", "z/c.jpg"));
  EXPECT_THAT(skips_, ElementsAre("locked: Folder cannot be read: File access "
                                  "denied (folder)"));
  // The same through the file mode, where that stops the user.
  if (::geteuid() != 0) {
    // Root is not bound by mode bits, hence the check above. The mode is put back afterwards,
    // since without it an ordinary user could not list or delete what the folder holds.
    fs::permissions(root_.path() / "locked", fs::perms::none);
    EXPECT_THAT(Walk({.recursive = true}), ElementsAre("a.jpg", "z/c.jpg"));
    EXPECT_EQ(skips_.size(), 1u);
    fs::permissions(root_.path() / "locked", fs::perms::owner_all);
  }
}

TEST_F(WalkTest, PairsEachPhotoWithItsSidecarFromTheSameListing) {
  for (const char* p : {"a.jpg", "a.xmp", "a.jpg.xmp", "B.JPG", "b.XMP",
                        "c.jpg", "c.XMP", "c.xmp", "d.jpg", "other.xmp"}) {
    Touch(p);
  }
  const PhotoPaths paths = WalkLibrary(root_.path(), {});
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths.Sidecar(0), "a.jpg.xmp");  // NAME.EXT.xmp first
  EXPECT_EQ(paths.Sidecar(1), "b.XMP");      // any case
  EXPECT_EQ(paths.Sidecar(2), "c.xmp");      // the photo's own spelling
  EXPECT_EQ(paths.Sidecar(3), "");
}

// A list shown by the window gets the sidecars a walk would have given it.
TEST_F(WalkTest, AGivenListOfPathsFindsItsSidecarsToo) {
  for (const char* p :
       {"a.jpg", "a.jpg.xmp", "b.jpg", "sub/c.jpg", "sub/C.xmp"}) {
    Touch(p);
  }
  // The list keeps the order it was given, b.jpg before a.jpg, with no sorting. A sidecar is a
  // bare name beside its photo, so sub/c.jpg yields C.xmp without the folder.
  const PhotoPaths paths =
      PhotoPaths::WithSidecars(root_.path(), {"b.jpg", "a.jpg", "sub/c.jpg"});
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths.Sidecar(0), "");
  EXPECT_EQ(paths.Sidecar(1), "a.jpg.xmp");
  EXPECT_EQ(paths.Path(2), "sub/c.jpg");
  EXPECT_EQ(paths.Sidecar(2), "C.xmp");
}

// A folder that fails inside the tree is skipped and named, but a root that is missing or is a
// file leaves nothing to walk, so it throws.
TEST_F(WalkTest, RootErrorsThrowAsForAFlatFolder) {
  EXPECT_THROW(WalkLibrary(root_.path() / "none", {.recursive = true}),
               FileError);
  Touch("file.jpg");
  EXPECT_THROW(WalkLibrary(root_.path() / "file.jpg", {}), FileError);
}

TEST(PhotoPathsTest, KeepsFoldersOnceAndSidecarsBesideTheirNames) {
  PhotoPaths paths;
  paths.Add("root.jpg");
  // Applies to the names added after it, so root.jpg stays in the root while a.jpg and b.jpg both
  // fall under 2023/01.
  paths.AddFolder("2023/01");
  paths.Add("a.jpg", "a.jpg.xmp");
  paths.Add("b.jpg");
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths.Path(0), "root.jpg");
  EXPECT_EQ(paths.Path(1), "2023/01/a.jpg");
  EXPECT_EQ(paths.Sidecar(1), "a.jpg.xmp");
  EXPECT_EQ(paths.Name(2), "b.jpg");
  EXPECT_EQ(paths.Sidecar(2), "");
  EXPECT_EQ(paths.Folder(2), "2023/01");
}

}  // namespace
}  // namespace rideridu
