// A few threads that run queued jobs, for work that mostly waits on the disk
// (listing the folders of a walk ahead of it). The threads start with the first
// job, so a caller that never queues one costs nothing.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace rideridu {

class BackgroundJobs {
 public:
  explicit BackgroundJobs(int threads) : max_threads_(threads) {}
  // Jobs not started yet are dropped (their futures report a broken promise);
  // the running ones finish first.
  ~BackgroundJobs();
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  // Queues `job`; its result, or its exception, comes through the future.
  // Jobs may queue jobs.
  template <typename Job>
  std::future<std::invoke_result_t<Job>> Run(Job job) {
    auto task =
        std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(
            std::move(job));
    std::future<std::invoke_result_t<Job>> result = task->get_future();
    Post([task] { (*task)(); });
    return result;
  }

 private:
  void Post(std::function<void()> job);
  void Work();

  const int max_threads_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  int idle_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace rideridu
