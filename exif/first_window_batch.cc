// The batch on io_uring: one submission for the reads of a part, then their
// completions. Buffered reads of a cold file are started within that
// submission, under one plug, so the block layer sends them on together.
#include "exif/first_window_batch.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#ifdef RIDERIDU_HAVE_LIBURING
#include <liburing.h>
#endif

namespace rideridu {

#ifdef RIDERIDU_HAVE_LIBURING

// The completion of an advice, which has no source to hand on to.
constexpr uint64_t kAdvice = ~uint64_t{0};

struct FirstWindowBatch::Ring {
  io_uring ring;
  // Only a ring the system made is taken down: a refused one holds no
  // descriptor of its own, and taking it down would close descriptor 0,
  // which another thread's photograph may hold by then.
  bool made = false;
  ~Ring() {
    if (made) io_uring_queue_exit(&ring);
  }
};

FirstWindowBatch::FirstWindowBatch(size_t most) : most_(most), buffers_(most) {
  auto ring = std::make_unique<Ring>();
  // Two entries a file: an advice and a read.
  ring->made =
      io_uring_queue_init(static_cast<unsigned>(2 * most), &ring->ring, 0) == 0;
  if (ring->made) ring_ = std::move(ring);
}

#else

struct FirstWindowBatch::Ring {};

FirstWindowBatch::FirstWindowBatch(size_t most) : most_(most) {}

#endif

FirstWindowBatch::~FirstWindowBatch() = default;

void FirstWindowBatch::Load(std::span<ByteSource* const> sources) {
  while (!sources.empty() && batched()) {
    const size_t count = std::min(sources.size(), most_);
    LoadPart(sources.first(count));
    sources = sources.subspan(count);
  }
  // Without a ring, or once it is given up, each file asks on its own.
  for (ByteSource* source : sources) source->AskForFirstBytes();
}

void FirstWindowBatch::LoadPart(std::span<ByteSource* const> part) {
#ifdef RIDERIDU_HAVE_LIBURING
  io_uring* const ring = &ring_->ring;
  unsigned asked = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    const int fd = part[i]->FileWantingFirstWindow();
    if (fd < 0) continue;
    // Never short while a part holds at most `most_` files.
    if (io_uring_sq_space_left(ring) < 2) break;
    if (buffers_[i] == nullptr) {
      // Left uninitialised: the read fills what it reads.
      buffers_[i] =
          std::make_unique_for_overwrite<char[]>(ByteSource::kWindowBytes);
    }
    // Readahead off for this open file: the read takes its 8 KiB from the
    // disk and no more, where the kernel would read ahead (32 KiB on the
    // benchmark's machine), most of it never looked at. A photograph that
    // wants more reads its next window itself. Asked first, in the same
    // submission.
    io_uring_sqe* sqe = io_uring_get_sqe(ring);
    io_uring_prep_fadvise(sqe, fd, 0, 0, POSIX_FADV_RANDOM);
    io_uring_sqe_set_data64(sqe, kAdvice);
    ++asked;
    sqe = io_uring_get_sqe(ring);
    io_uring_prep_read(sqe, fd, buffers_[i].get(),
                       static_cast<unsigned>(ByteSource::kFirstWindowBytes), 0);
    io_uring_sqe_set_data64(sqe, i);
    ++asked;
  }
  if (asked == 0) return;
  int sent;
  do {
    sent = io_uring_submit_and_wait(ring, asked);
  } while (sent == -EINTR);
  for (int done = 0; done < sent; ++done) {
    io_uring_cqe* cqe = nullptr;
    int waited;
    do {
      waited = io_uring_wait_cqe(ring, &cqe);
    } while (waited == -EINTR || waited == -EAGAIN);
    if (waited != 0) {
      sent = -1;  // reads may still land in the buffers: see below
      break;
    }
    const uint64_t i = io_uring_cqe_get_data64(cqe);
    if (i != kAdvice && cqe->res >= 0)
      part[i]->TakeFirstWindow(std::move(buffers_[i]),
                               static_cast<size_t>(cqe->res));
    io_uring_cqe_seen(ring, cqe);
  }
  if (sent != static_cast<int>(asked)) {
    // Reads the system did not take would go out with the next submission,
    // and reads not waited for may still land: the ring is given up (the
    // sources read their first windows themselves) and its buffers with it,
    // never to be used or freed again.
    for (std::unique_ptr<char[]>& buffer : buffers_) (void)buffer.release();
    ring_.reset();
  }
#else
  (void)part;
#endif
}

}  // namespace rideridu
