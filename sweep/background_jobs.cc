// The background jobs' threads: one more is started for a job only while none
// is idle, up to the limit.
#include "sweep/background_jobs.h"

#include <utility>

namespace rideridu {

BackgroundJobs::~BackgroundJobs() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  queued_.notify_all();
  // No thread starts once stop_ is set, so threads_ holds still here.
  for (std::thread& thread : threads_) thread.join();
}

void BackgroundJobs::Post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  // A job may queue more while the jobs are being stopped: those are dropped.
  if (stop_) return;
  jobs_.push_back(std::move(job));
  if (idle_ == 0 && static_cast<int>(threads_.size()) < max_threads_) {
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
