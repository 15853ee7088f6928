// Reads the first window of several files opened unread with one request to
// the system, so that on a cold cache their disk reads go out together and the
// disk is told of them once rather than once a file.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "exif/byte_source.h"

namespace rideridu {

class FirstWindowBatch {
 public:
  // For batches of at most `most` files at once (a larger batch goes in
  // parts).
  explicit FirstWindowBatch(size_t most);
  ~FirstWindowBatch();
  FirstWindowBatch(const FirstWindowBatch&) = delete;
  FirstWindowBatch& operator=(const FirstWindowBatch&) = delete;

  // Whether the system takes batched reads (Linux's io_uring, which may be
  // missing, switched off, or forbidden to the process). Without them Load
  // asks for each file's first bytes on its own.
  bool batched() const { return ring_ != nullptr; }

  // Fills the first window of each source that still wants it, and returns
  // once they are read. A source whose read fails is left to read its first
  // window itself, and so reports the failure where its read would.
  void Load(std::span<ByteSource* const> sources);

 private:
  void LoadPart(std::span<ByteSource* const> part);

  struct Ring;
  size_t most_;
  std::unique_ptr<Ring> ring_;
  // A buffer for each read of a part; one that went to a source is replaced.
  std::vector<std::unique_ptr<char[]>> buffers_;
};

}  // namespace rideridu
