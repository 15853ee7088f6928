// Threads claim the next photograph in page order; the calling thread only
// waits, reports progress and watches the cancel flag, which a signal handler
// may set without waking anyone, so it looks every few milliseconds.
#include "output/thumbnail_stage.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "base/open_file_limit.h"
#include "output/thumbnail_decode.h"

namespace rideridu {
namespace {

constexpr std::chrono::milliseconds kPoll{10};
// Files a thread may hold (the photograph, the thumbnail, two to spare), and
// those kept for the rest of the run.
constexpr size_t kFilesPerThread = 4;
constexpr size_t kFilesKept = 16;

bool IsSet(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

}  // namespace

ThumbnailStageResult RunThumbnailStage(ThumbnailFolder* folder,
                                       const std::vector<ThumbnailJob>& jobs,
                                       const ThumbnailStageOptions& options) {
  ThumbnailStageResult result;
  const size_t total = jobs.size();
  result.keys.resize(total);
  if (folder == nullptr) result.jpegs.resize(total);
  std::vector<char> too_large(total, 0);

  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::atomic<int> made{0}, kept{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  std::exception_ptr failure;
  int running = 0;
  bool stop_asked = false;  // by the progress callback

  auto work = [&] {
    for (size_t i = next++; i < total; i = next++) {
      if (stop.load() || IsSet(options.cancel)) break;
      const ThumbnailJob& job = jobs[i];
      try {
        // One stat: the key changes with the photograph's size and time.
        struct stat info;
        uint64_t size = 0;
        int64_t modified_ns = 0;
        if (::stat(job.photo.c_str(), &info) == 0) {
          size = static_cast<uint64_t>(info.st_size);
          modified_ns = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 +
                        info.st_mtim.tv_nsec;
        }
        const std::string key =
            ThumbnailKey(job.relative_path, size, modified_ns);
        if (folder != nullptr && folder->Has(key)) {
          result.keys[i] = key;
          ++kept;
        } else {
          Thumbnail thumbnail = MakeThumbnail(job.photo);
          if (thumbnail.too_large) {
            too_large[i] = 1;
          } else if (folder != nullptr) {
            folder->Write(key, thumbnail.jpeg);
            result.keys[i] = key;
            ++made;
          } else {
            result.keys[i] = key;
            result.jpegs[i] = std::move(thumbnail.jpeg);
            ++made;
          }
        }
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      ++done;
    }
    std::lock_guard lock(mutex);
    --running;
    finished.notify_all();
  };

  int threads =
      options.jobs > 0
          ? options.jobs
          : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  // A thread holds a photograph and a thumbnail open at once, and the
  // files a process may open stay enough for all.
  const size_t left = OpenFilesLeft();
  const size_t by_files =
      left > kFilesKept ? (left - kFilesKept) / kFilesPerThread : 1;
  threads = static_cast<int>(std::clamp<size_t>(
      static_cast<size_t>(threads), 1,
      std::max<size_t>(1, std::min(by_files, std::max<size_t>(total, 1)))));
  std::vector<std::thread> pool;
  running = threads;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, kPoll);
      if (IsSet(options.cancel)) stop = true;
      if (options.progress && !stop_asked) {
        lock.unlock();
        if (!options.progress(done.load(), total)) stop_asked = stop = true;
        lock.lock();
      }
    }
  }
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
  result.made = made;
  result.kept = kept;
  result.cancelled =
      (stop_asked || IsSet(options.cancel)) && done.load() < total;
  for (size_t i = 0; i < total; ++i)
    if (too_large[i]) result.too_large.push_back(i);
  if (!result.cancelled && options.progress) options.progress(total, total);
  return result;
}

}  // namespace rideridu
