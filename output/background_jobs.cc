// The background jobs' threads: one more is started for a job only while none
// is idle, up to the limit.
#include "output/background_jobs.h"

#include <utility>

namespace rideridu {

BackgroundJobs::~BackgroundJobs() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void BackgroundJobs::Post(std::function<void()> job) {
  bool start_thread = false;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    start_thread =
        idle_ == 0 && static_cast<int>(threads_.size()) < max_threads_;
  }
  if (start_thread) {
    threads_.emplace_back([this] { Work(); });
  } else {
    queued_.notify_one();
  }
}

void BackgroundJobs::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      queued_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      --idle_;
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace rideridu
