// A batch the system refuses leaves every descriptor of the process alone:
// the read pool makes one on each of its threads while the others hold their
// photographs open. (What batches read is checked against the full read in
// sweep_differential_test.cc.)
#include "exif/first_window_batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

std::set<std::string> OpenDescriptors() {
  std::set<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(FirstWindowBatchTest, ARefusedBatchClosesNoDescriptor) {
  // Descriptor 0 is the one a refused ring would name; make sure it is open.
  if (::fcntl(0, F_GETFD) == -1) {
    ASSERT_EQ(::open("/dev/null", O_RDONLY), 0);
  }
  const std::set<std::string> before = OpenDescriptors();
  {
    FirstWindowBatch batch(testing::kMoreThanABatchTakes);
    EXPECT_FALSE(batch.batched());
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace rideridu
