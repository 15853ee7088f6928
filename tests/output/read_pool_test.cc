// The read pool: the serial order whatever the threads and the window, errors
// in their place, cancel within 100 ms, a step's exception stops the threads.
#include "sweep/read_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

ReadPoolOptions Jobs(int jobs, size_t window = 0,
                     ReadPoolOptions::OpenAhead ahead =
                         ReadPoolOptions::OpenAhead::kWhenReadsWait) {
  ReadPoolOptions options;
  options.jobs = jobs;
  options.window = window;
  options.open_ahead = ahead;
  return options;
}

// What the tests compare of one read. The defaulted operator== lets whole runs be compared as
// vectors, order included.
struct Seen {
  size_t index;
  std::optional<int64_t> latitude;
  std::string camera;
  std::string error;
  bool operator==(const Seen&) const = default;
};

class ReadPoolTest : public ::testing::Test {
 protected:
  // Photographs in folders of seven; every fifth one cut off (it fails), every
  // third without a position.
  void SetUp() override {
    for (int i = 0; i < kPhotos; ++i) {
      char name[32];
      // The numbering makes name order equal number order, from f0/p000.jpg to f8/p061.jpg, so an
      // index in a result is also the photograph's number.
      std::snprintf(name, sizeof name, "f%d/p%03d.jpg", i / 7, i);
      const fs::path path = root_.path() / name;
      fs::create_directories(path.parent_path());
      testing::Photo photo =
          testing::GeotaggedPhoto(i * 0.5, 10, {}, "Cam " + std::to_string(i));
      if (i % 3 == 0) photo.gps.clear();
      std::string bytes = testing::BuildJpeg(photo);
      // Forty bytes keep the start of the Exif data but not its directory, so the read fails with
      // an error instead of finding nothing.
      if (i % 5 == 0) bytes.resize(40);
      testing::WriteFile(path, bytes);
    }
    // The list is made before p008.jpg is removed, so the pool still gets its path and must report
    // the failure at index 8.
    paths_ = WalkLibrary(root_.path(), {.recursive = true});
    ASSERT_EQ(paths_.size(), static_cast<size_t>(kPhotos));
    // Gone between the walk and the read.
    fs::remove(root_.path() / "f1/p008.jpg");
  }

  // Runs the pool to its end and gathers what the steps receive. The vector is filled without a
  // lock, which relies on steps never running at the same time.
  std::vector<Seen> Read(ReadPoolOptions options) {
    std::vector<Seen> seen;
    EXPECT_TRUE(ReadPhotosInOrder(
        paths_, root_.path(), options,
        [&](size_t index, const PhotoRead& read) {
          seen.push_back({index, read.position.latitude_microdegrees,
                          read.position.camera, read.error});
        }));
    return seen;
  }

  static constexpr int kPhotos = 62;  // the last one reads whole
  TempFolder root_;
  PhotoPaths paths_;
};

TEST_F(ReadPoolTest, HandsReadsOnInTheSerialOrderWhateverTheThreads) {
  // One thread sets the order and content that every other combination must reproduce exactly,
  // errors included.
  const std::vector<Seen> serial = Read(Jobs(1));
  ASSERT_EQ(serial.size(), static_cast<size_t>(kPhotos));
  EXPECT_EQ(serial[5].error,
            "IFD0 directory runs past the end of the Exif data");
  EXPECT_FALSE(serial[3].latitude.has_value());
  EXPECT_EQ(serial[3].camera, "Cam 3");  // read, with no position
  // Photograph 4 lies at 4 * 0.5 = 2 degrees, which is 2000000 microdegrees.
  EXPECT_EQ(serial[4].latitude, 2000000);
  EXPECT_EQ(serial[8].error, "File not found");
  for (auto ahead : {ReadPoolOptions::OpenAhead::kWhenReadsWait,
                     ReadPoolOptions::OpenAhead::kAlways}) {
    for (int jobs : {2, 3, 8}) {
      // The combinations include windows smaller than the number of threads, such as 8 threads
      // with a window of 1.
      for (size_t window : {1, 2, 5, 0}) {
        EXPECT_EQ(Read(Jobs(jobs, window, ahead)), serial)
            << jobs << " threads, window " << window << ", opened ahead "
            << (ahead == ReadPoolOptions::OpenAhead::kAlways);
      }
    }
  }
}

TEST(ReadPoolSidecarTest, ReadsEachPhotoWithTheSidecarTheWalkFound) {
  TempFolder root;
  testing::Photo no_gps = testing::GeotaggedPhoto(1, 1, {});
  no_gps.gps.clear();
  fs::create_directory(root.path() / "trip");
  testing::WriteFile(root.path() / "trip/a.jpg", testing::BuildJpeg(no_gps));
  testing::WriteFile(root.path() / "trip/b.jpg", testing::BuildJpeg(no_gps));
  // Only a.jpg has a sidecar; b.jpg, in the same folder, must not pick it up.
  testing::WriteFile(root.path() / "trip/a.xmp",
                     testing::BuildXmp({.latitude = "53,7.9535400N",
                                        .longitude = "8,43.1517600E"}));
  const PhotoPaths paths = WalkLibrary(root.path(), {.recursive = true});
  std::vector<std::optional<int64_t>> latitudes;
  for (int jobs : {1, 2}) {
    latitudes.clear();
    ReadPhotosInOrder(
        paths, root.path(), Jobs(jobs), [&](size_t, const PhotoRead& read) {
          latitudes.push_back(read.position.latitude_microdegrees);
        });
    // 7.95354 minutes are 0.132559 degrees, so the sidecar's latitude is 53.132559. The empty
    // second value belongs to b.jpg.
    EXPECT_THAT(latitudes, ::testing::ElementsAre(53132559, std::nullopt));
  }
}

TEST_F(ReadPoolTest, ReportsProgressAndGivesTheLastListing) {
  for (auto ahead : {ReadPoolOptions::OpenAhead::kWhenReadsWait,
                     ReadPoolOptions::OpenAhead::kAlways}) {
    std::vector<int> done;
    PhotoListing listing;
    ReadPoolOptions options = Jobs(4, 0, ahead);
    options.progress = [&](int d, int total) {
      EXPECT_EQ(total, kPhotos);
      done.push_back(d);
      return true;
    };
    // The pool writes through this pointer, so the listing has to outlive the call.
    options.last_listing = &listing;
    Read(options);
    // One call with 0 before the first photograph and one after each of the 62 make 63. Failed
    // photographs count as done too.
    ASSERT_EQ(done.size(), static_cast<size_t>(kPhotos + 1));
    EXPECT_EQ(done.front(), 0);
    EXPECT_EQ(done.back(), kPhotos);
    EXPECT_TRUE(listing.completed);
    EXPECT_FALSE(listing.lines.empty());
  }
}

TEST_F(ReadPoolTest, CancelFromAnotherThreadStopsWithin100Ms) {
  for (int jobs : {1, 4}) {
    std::atomic<bool> cancel = false;
    std::chrono::steady_clock::time_point set_at;
    size_t handed = 0;
    ReadPoolOptions options = Jobs(jobs);
    options.cancel = &cancel;
    const bool finished = ReadPhotosInOrder(
        paths_, root_.path(), options, [&](size_t index, const PhotoRead&) {
          handed = index + 1;
          // The join makes sure the flag is set before this step returns, so index 10 is the last
          // one handed on and `handed` ends at 11. It also makes `set_at` readable here without a
          // lock.
          if (index == 10) {
            // Set from elsewhere while the sweep goes on, as a signal does.
            std::thread([&] {
              set_at = std::chrono::steady_clock::now();
              cancel = true;
            }).join();
          }
          // A slow writer: the sweep would take seconds without the cancel.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    // Includes the 20 ms that the cancelling step still sleeps, so about 80 ms remain for stopping
    // the threads.
    const auto took = std::chrono::steady_clock::now() - set_at;
    EXPECT_FALSE(finished);
    EXPECT_EQ(handed, 11u);
    EXPECT_LT(took, std::chrono::milliseconds(100)) << jobs << " threads";
  }
}

TEST_F(ReadPoolTest, AStepsExceptionStopsTheThreadsAndGoesOn) {
  // The exception leaves through ReadPhotosInOrder with its type intact. It is thrown in the
  // eighth step, with most of the 62 photographs still to be handed on, and the call must return
  // rather than wait for those steps.
  EXPECT_THROW(ReadPhotosInOrder(paths_, root_.path(), Jobs(4),
                                 [&](size_t index, const PhotoRead&) {
                                   if (index == 7)
                                     throw std::runtime_error("disk full");
                                 }),
               std::runtime_error);
}

}  // namespace
}  // namespace rideridu
