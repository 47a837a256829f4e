#include "group_commit.hpp"

namespace lumo::server {

GroupCommitter::GroupCommitter(Commit commit, std::size_t max_batch)
    : commit_(std::move(commit)), max_batch_(max_batch), writer_([this] { run(); }) {}

GroupCommitter::~GroupCommitter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  writer_.join();
}

void GroupCommitter::submit(WriteJob& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) throw StoreError("the store is closing");
  pending_.push_back(&job);
  if (pending_.size() == 1) queued_.notify_one();
  committed_.wait(lock, [&job] { return job.done; });
  if (!job.error.empty()) throw StoreError(job.error);
}

void GroupCommitter::run() {
  std::vector<WriteJob*> batch;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;
    batch.clear();
    while (!pending_.empty() && batch.size() < max_batch_) {
      batch.push_back(pending_.front());
      pending_.pop_front();
    }
    lock.unlock();
    try {
      commit_(batch);
    } catch (const StoreError&) {
      for (WriteJob* job : batch) {
        job->id = 0;
        job->error.clear();
        try {
          commit_({job});
        } catch (const StoreError& e) {
          job->error = e.what();
        }
      }
    }
    lock.lock();
    for (WriteJob* job : batch) job->done = true;
    committed_.notify_all();
  }
}

}  // namespace lumo::server
