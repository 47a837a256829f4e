/*
 * Runs jobs on two detached threads that take them from one first-in, first-out queue. The same
 * mutex guards the queue and two counters: pending_ covers queued jobs, running jobs and live Busy
 * handles, while finished_ only grows. Workers is a thin front for this shared pool.
 */
#include "engine/core/Workers.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace lumo {
namespace {

class Pool {
 public:
  static Pool& Get() {
    static Pool* pool = new Pool();  // never destroyed: its threads may still run at exit
    return *pool;
  }
  void Run(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      ++pending_;
    }
    wake_.notify_one();
  }
  void Busy(int change) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_ += change;
      if (change < 0) ++finished_;
    }
    if (change < 0) done_.notify_all();
  }
  int pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
  }
  void WaitForOne(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Watching finished_ instead of pending_ catches a job that ends just as another is handed in,
    // when pending_ would read the same as before.
    const uint64_t seen = finished_;
    done_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return finished_ != seen || pending_ == 0; });
  }

 private:
  Pool() {
    for (int i = 0; i < 2; ++i) std::thread([this] { Loop(); }).detach();
  }
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Called without the lock, so other threads can go on queueing and a job may itself call
      // Run.
      job();
      job = nullptr;  // what it held goes before it counts as done
      {
        std::lock_guard<std::mutex> lock(mutex_);
        --pending_;
        ++finished_;
      }
      done_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> jobs_;
  int pending_ = 0;
  uint64_t finished_ = 0;
};

}  // namespace

void Workers::Run(std::function<void()> job) { Pool::Get().Run(std::move(job)); }

Workers::Busy::Busy() { Pool::Get().Busy(1); }
Workers::Busy::~Busy() { Pool::Get().Busy(-1); }

int Workers::pending() { return Pool::Get().pending(); }
void Workers::WaitForOne(int ms) { Pool::Get().WaitForOne(ms); }

std::shared_ptr<Workers::Job> Workers::Start(std::function<void()> job) {
  auto handle = std::make_shared<Job>();
  // The closure holds the handle too, so the flag stays valid if the caller drops its copy. The
  // release store pairs with the acquire in IsDone: once that returns true, the job's results are
  // visible.
  Pool::Get().Run([handle, job = std::move(job)] {
    job();
    handle->done_.store(true, std::memory_order_release);
  });
  return handle;
}

}  // namespace lumo
