#include "engine/core/Workers.h"

#include <condition_variable>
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
    }
    wake_.notify_one();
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
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace

void Workers::Run(std::function<void()> job) { Pool::Get().Run(std::move(job)); }

std::shared_ptr<Workers::Job> Workers::Start(std::function<void()> job) {
  auto handle = std::make_shared<Job>();
  Pool::Get().Run([handle, job = std::move(job)] {
    job();
    handle->done_.store(true, std::memory_order_release);
  });
  return handle;
}

}  // namespace lumo
