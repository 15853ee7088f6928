// The read pool: threads claim the next photograph only while it lies within
// the window past the last one handed on, so finished reads never pile up.
#include "sweep/read_pool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "base/file_error.h"
#include "base/open_file_limit.h"
#include "exif/byte_source.h"
#include "exif/first_window_batch.h"
#include "exif/photo_reader.h"

namespace rideridu {
namespace {

constexpr int kMaxJobs = 64;
// Photographs a thread claims at once: one lock and at most one wake-up for
// several reads, which on a warm cache cost more than the reads themselves.
constexpr size_t kClaim = 8;
// On a cold cache a thread opens all the photographs of its claim before
// reading them, so a larger claim keeps more reads waiting on the disk at
// once, which it serves faster.
constexpr size_t kColdClaim = 32;
// How often a waiting sweep looks at a cancel flag set by a signal handler,
// which cannot wake a condition variable.
constexpr std::chrono::milliseconds kCancelPoll{10};
// Files a reading thread holds besides the photographs of its claim: its
// folder, a sidecar, the batch's ring, and one to spare.
constexpr size_t kFilesPerThread = 4;
// Files left for the rest of the run (the output file and its thumbnails).
constexpr size_t kFilesKept = 16;
// A read that ran out of file descriptors waits this long and tries again, at
// most kOutOfFilesTries times: other threads close theirs meanwhile.
constexpr std::chrono::milliseconds kOutOfFilesWait{5};
constexpr int kOutOfFilesTries = 2000;

// Whether a read failed for want of file descriptors, which is no fault of
// the photograph's (the error text is the system's, ThrowFileError).
bool OutOfFiles(const PhotoRead& read) {
  return read.failed && (read.error == std::strerror(EMFILE) ||
                         read.error == std::strerror(ENFILE));
}

bool IsSet(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// Times the calling thread has waited so far (for the disk, mostly): a read
// from the page cache never waits.
long WaitsOfThisThread() {
#ifdef RUSAGE_THREAD
  struct rusage usage;
  if (::getrusage(RUSAGE_THREAD, &usage) == 0) return usage.ru_nvcsw;
#endif
  return 0;
}

// A photograph opened for its read, or the error its open ended with.
struct OpenedPhoto {
  std::optional<ByteSource> source;
  std::string error;
};

// The folder of the photographs a thread reads, kept open while they come
// from it: a photograph is then opened by its name alone, and the system
// looks up one name instead of every folder of its path.
class FolderHandle {
 public:
  FolderHandle() = default;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  ~FolderHandle() { Close(); }

  // The open folder `folder` (a photograph's folder in the walk's list, held
  // by address), or -1 when it cannot be opened.
  int Open(const std::string& root, const std::string& folder) {
    if (&folder == folder_) return fd_;
    Close();
    folder_ = &folder;
    const std::string path = folder.empty() ? root : root + '/' + folder;
    fd_ = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd_;
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folder_ = nullptr;
  }

  const std::string* folder_ = nullptr;
  int fd_ = -1;
};

// What a reading thread keeps from one photograph to the next.
struct ReaderThread {
  PhotoReader reader;
  FolderHandle folder;
  std::string name;  // the name being opened, its buffer reused
  // Made when the thread first opens a claim ahead.
  std::unique_ptr<FirstWindowBatch> batch;
};

class ReadOne {
 public:
  ReadOne(const PhotoPaths& paths, const std::filesystem::path& root)
      : paths_(paths), root_(root.string()) {}

  // Opens photograph i; `ahead` leaves its first bytes to be read with those
  // of the photographs opened with it (see LoadAhead).
  void Open(size_t i, bool ahead, ReaderThread& thread,
            OpenedPhoto& out) const {
    out.source.reset();
    out.error.clear();
    const int folder_fd = thread.folder.Open(root_, paths_.Folder(i));
    if (folder_fd >= 0) {
      thread.name.assign(paths_.Name(i));
    } else {
      // The error comes from the photograph's own full path.
      thread.name = root_ + '/' + paths_.Path(i);
    }
    const int from = folder_fd >= 0 ? folder_fd : AT_FDCWD;
    try {
      out.source.emplace(ahead ? ByteSource::OpenFileUnread(thread.name, from)
                               : ByteSource::OpenFile(thread.name, from));
    } catch (const FileError& e) {
      out.error = e.what();
    }
  }

  // Reads the first bytes of the photographs opened ahead, all at once.
  static void LoadAhead(std::span<OpenedPhoto> opened, ReaderThread& thread) {
    if (thread.batch == nullptr)
      thread.batch = std::make_unique<FirstWindowBatch>(kColdClaim);
    ByteSource* sources[kColdClaim];
    size_t count = 0;
    for (OpenedPhoto& photo : opened)
      if (photo.source) sources[count++] = &*photo.source;
    thread.batch->Load(std::span(sources, count));
  }

  // Reads photograph i again, opened afresh, while the read failed for want
  // of file descriptors: a photograph is never left out for that.
  void RetryWhileOutOfFiles(size_t i, bool with_listing, ReaderThread& thread,
                            OpenedPhoto& opened, PhotoRead& out,
                            const std::atomic<bool>* cancel) const {
    for (int tries = 0;
         OutOfFiles(out) && tries < kOutOfFilesTries && !IsSet(cancel);
         ++tries) {
      std::this_thread::sleep_for(kOutOfFilesWait);
      Open(i, false, thread, opened);
      Read(i, with_listing, thread, opened, out);
    }
  }

  // Reads photograph i from `opened`.
  void Read(size_t i, bool with_listing, ReaderThread& thread,
            OpenedPhoto& opened, PhotoRead& out) const {
    // Time and camera are reset too, so a photograph without them never
    // shows those of the one read before it.
    out.position.ResetForRead();
    out.failed = false;
    out.error.clear();
    if (!opened.source) {
      out.failed = true;
      out.error = std::move(opened.error);
      return;
    }
    ByteSource source = std::move(*opened.source);
    opened.source.reset();
    // The sidecar was found in the walk's listing: no lookup per photograph.
    std::filesystem::path sidecar;
    if (!paths_.Sidecar(i).empty()) {
      sidecar = root_;
      if (!paths_.Folder(i).empty()) sidecar /= paths_.Folder(i);
      sidecar /= paths_.Sidecar(i);
    }
    const std::filesystem::path* sidecar_or_none =
        sidecar.empty() ? nullptr : &sidecar;
    try {
      if (with_listing) {
        thread.reader.ReadPhotoFrom(std::move(source), out.position,
                                    sidecar_or_none);
      } else {
        thread.reader.ReadPositionFrom(std::move(source), out.position,
                                       sidecar_or_none);
      }
    } catch (const FileError& e) {
      out.failed = true;
      out.error = e.what();
    } catch (const ConversionError& e) {
      out.failed = true;
      out.error = e.what();
    }
  }

 private:
  const PhotoPaths& paths_;
  std::string root_;
};

bool ReadSerially(const PhotoPaths& paths, const ReadOne& read_one,
                  const ReadPoolOptions& options, const PhotoReadStep& step) {
  ReaderThread thread;
  OpenedPhoto opened;
  PhotoRead read;
  const size_t total = paths.size();
  const int total_int = static_cast<int>(total);
  for (size_t i = 0; i < total; ++i) {
    if (IsSet(options.cancel)) return false;
    if (options.progress && !options.progress(static_cast<int>(i), total_int))
      return false;
    const bool last = i + 1 == total && options.last_listing != nullptr;
    read_one.Open(i, false, thread, opened);
    read_one.Read(i, last, thread, opened, read);
    read_one.RetryWhileOutOfFiles(i, last, thread, opened, read,
                                  options.cancel);
    if (last) *options.last_listing = thread.reader.listing();
    step(i, read);
  }
  return !(options.progress && !options.progress(total_int, total_int));
}

class Pool {
 public:
  Pool(const PhotoPaths& paths, const ReadOne& read_one,
       const ReadPoolOptions& options, int jobs, size_t cold_claim)
      : read_one_(read_one),
        cold_claim_(cold_claim),
        options_(options),
        total_(paths.size()),
        window_(options.window > 0
                    ? options.window
                    : std::max<size_t>(
                          256, 2 * cold_claim * static_cast<size_t>(jobs))),
        slots_(std::min(window_, std::max<size_t>(total_, 1))),
        ready_(slots_.size(), 0) {
    window_ = slots_.size();
    max_threads_ = static_cast<size_t>(jobs);
    threads_.reserve(max_threads_);
    // A warm cache keeps a thread a core busy, and more threads only take
    // turns with the sweep that hands their reads on; the rest start once
    // reads wait for the disk.
    const size_t first = std::min(
        max_threads_, std::max<size_t>(2, std::thread::hardware_concurrency()));
    std::lock_guard lock(mutex_);  // a first thread may start the rest
    for (size_t t = 0; t < first; ++t)
      threads_.emplace_back([this] { Work(); });
    all_started_ = threads_.size() == max_threads_;
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    space_.notify_all();
    // No thread starts once stop_ is set, so threads_ holds still here.
    for (std::thread& t : threads_) t.join();
  }

  bool Run(const PhotoReadStep& step) {
    const int total_int = static_cast<int>(total_);
    PhotoRead read;
    bool wake = false;
    for (size_t i = 0; i < total_; ++i) {
      if (IsSet(options_.cancel)) return false;
      if (options_.progress &&
          !options_.progress(static_cast<int>(i), total_int)) {
        return false;
      }
      {
        std::unique_lock lock(mutex_);
        const size_t slot = i % window_;
        while (!ready_[slot]) {
          filled_.wait_for(lock, kCancelPoll);
          if (IsSet(options_.cancel)) return false;
        }
        std::swap(read, slots_[slot]);
        ready_[slot] = 0;
        handed_ = i + 1;
        // A claim's worth of slots came free, or the next photograph is not
        // claimed yet (a window smaller than a claim): a thread may go on.
        wake = handed_ % kClaim == 0 || next_ <= handed_;
      }
      if (wake) space_.notify_one();
      if (i + 1 == total_ && options_.last_listing != nullptr)
        *options_.last_listing = std::move(last_listing_);
      step(i, read);
    }
    return !(options_.progress && !options_.progress(total_int, total_int));
  }

 private:
  void Work() {
    ReaderThread thread;
    PhotoRead read;
    // Whether the last claim's reads waited for the disk: then the next
    // claim's photographs are all opened ahead first, so that their reads
    // reach the disk together instead of one after another. On a warm cache
    // that would only cost a call for each photograph.
    const bool always_ahead =
        options_.open_ahead == ReadPoolOptions::OpenAhead::kAlways;
    bool cold = always_ahead;
    OpenedPhoto opened[kColdClaim];
    for (;;) {
      size_t first, end;
      {
        std::unique_lock lock(mutex_);
        space_.wait(lock, [&] {
          return stop_ || next_ >= total_ || next_ < handed_ + window_;
        });
        if (stop_ || next_ >= total_ || IsSet(options_.cancel)) return;
        first = next_;
        end = std::min(
            {next_ + (cold ? cold_claim_ : kClaim), total_, handed_ + window_});
        next_ = end;
      }
      const long waits_before = WaitsOfThisThread();
      if (cold) {
        for (size_t i = first; i < end; ++i) {
          if (IsSet(options_.cancel)) return;
          read_one_.Open(i, true, thread, opened[i - first]);
        }
        ReadOne::LoadAhead(std::span(opened, end - first), thread);
      }
      for (size_t i = first; i < end; ++i) {
        if (IsSet(options_.cancel)) return;
        const bool last = i + 1 == total_ && options_.last_listing != nullptr;
        if (!cold) read_one_.Open(i, false, thread, opened[i - first]);
        read_one_.Read(i, last, thread, opened[i - first], read);
        read_one_.RetryWhileOutOfFiles(i, last, thread, opened[i - first], read,
                                       options_.cancel);
        std::lock_guard lock(mutex_);
        if (last) last_listing_ = thread.reader.listing();
        std::swap(slots_[i % window_], read);
        ready_[i % window_] = 1;
        // The sweep, waiting for a photograph of this claim, is woken once
        // the claim is read rather than for each of its photographs.
        if (i + 1 == end && handed_ >= first) filled_.notify_one();
      }
      // Opened ahead, a cold claim may wait only for its first photograph.
      const long waits = WaitsOfThisThread() - waits_before;
      cold = always_ahead ||
             (cold ? waits > 0 : 2 * waits >= static_cast<long>(end - first));
      if (cold && !all_started_.load(std::memory_order_relaxed)) StartTheRest();
    }
  }

  void StartTheRest() {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    while (threads_.size() < max_threads_)
      threads_.emplace_back([this] { Work(); });
    all_started_ = true;
  }

  const ReadOne& read_one_;
  const size_t cold_claim_;  // at most kColdClaim
  const ReadPoolOptions& options_;
  const size_t total_;
  size_t window_;

  std::mutex mutex_;
  std::condition_variable space_;   // a slot came free, or stop
  std::condition_variable filled_;  // the awaited read is ready
  std::vector<PhotoRead> slots_;
  std::vector<char> ready_;
  size_t next_ = 0;    // the next photograph to claim
  size_t handed_ = 0;  // photographs handed on so far
  bool stop_ = false;
  PhotoListing last_listing_;
  size_t max_threads_ = 0;
  std::atomic<bool> all_started_ = false;
  std::vector<std::thread> threads_;  // last: started once the rest is set
};

}  // namespace

bool ReadPhotosInOrder(const PhotoPaths& paths,
                       const std::filesystem::path& root,
                       const ReadPoolOptions& options,
                       const PhotoReadStep& step) {
  const ReadOne read_one(paths, root);
  int jobs = options.jobs > 0 ? options.jobs : kDefaultReadJobs;
  jobs = std::min(jobs, kMaxJobs);
  if (paths.size() < static_cast<size_t>(jobs))
    jobs = std::max(1, static_cast<int>(paths.size()));
  // The files the threads hold at once stay within what the limit leaves:
  // fewer threads, and smaller claims opened ahead, under a low limit.
  const size_t left = OpenFilesLeft();
  const size_t budget = left > kFilesKept ? left - kFilesKept : 0;
  jobs = std::min(jobs, static_cast<int>(std::max<size_t>(
                            1, budget / (kFilesPerThread + 1))));
  const size_t per_thread = budget / static_cast<size_t>(jobs);
  const size_t cold_claim = std::clamp<size_t>(
      per_thread > kFilesPerThread ? per_thread - kFilesPerThread : 1, 1,
      kColdClaim);
  if (jobs == 1) return ReadSerially(paths, read_one, options, step);
  Pool pool(paths, read_one, options, jobs, cold_claim);
  return pool.Run(step);
}

}  // namespace rideridu
