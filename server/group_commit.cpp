/*
 * Passes pointers to jobs on the stacks of blocked request threads to one writer thread, which
 * commits them in arrival order, up to max_batch_ at a time. One mutex guards the queue, the stop
 * flag and the done flags. The writer releases it during a commit, so jobs arriving meanwhile form
 * the next batch. start() must come before the first write.
 */
#include "group_commit.hpp"

#include "text_util.hpp"

namespace lumo::server {

// The writer thread starts here and uses the mutex and the queue at once, so writer_ must stay the
// last member declared.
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
  // A longer queue needs no notify: the writer was already told of the first job, and it checks
  // the queue before it sleeps.
  if (pending_.size() == 1) queued_.notify_one();
  committed_.wait(lock, [&job] { return job.done; });
  if (!job.error.empty()) throw StoreError(job.error);
}

void GroupCommitter::run() {
  std::vector<WriteJob*> batch;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    // Stopping alone does not end the thread; it goes on until the queue is empty.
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
        // Clears what the failed attempt may have left in the job.
        job->id = 0;
        job->repeat = false;
        job->error.clear();
        try {
          commit_({job});
        } catch (const StoreError& e) {
          job->error = e.what();
        }
      }
    }
    lock.lock();
    // Once the lock is released a waiter may return and destroy its job, so these pointers must
    // not be used again.
    for (WriteJob* job : batch) job->done = true;
    committed_.notify_all();
  }
}

void GroupCommitStore::start(std::size_t max_batch) {
  committer_ = std::make_unique<GroupCommitter>([this](const std::vector<WriteJob*>& b) { commit(b); }, max_batch);
}

void GroupCommitStore::stop() { committer_.reset(); }

std::int32_t GroupCommitStore::next_player_id(const std::string& os, const std::string& remote_addr) {
  const std::string clean_os = valid_utf8(os);
  WriteJob job;
  job.kind = WriteJob::Kind::player;
  job.at = utc_timestamp();
  job.remote_addr = valid_utf8(remote_addr);
  job.os = &clean_os;
  committer_->submit(job);
  return static_cast<std::int32_t>(job.id);
}

SavedReport GroupCommitStore::save_report(const ReportFields& fields, const std::string& remote_addr,
                                          const std::string& report_id, const OriginFields& origin) {
  if (!report_id.empty() && !is_valid_report_id(report_id)) throw StoreError("not a report id");
  ReportFields clean;
  for (std::size_t i = 0; i < fields.size(); ++i) clean[i] = valid_utf8(fields[i]);
  WriteJob job;
  job.kind = WriteJob::Kind::report;
  job.at = utc_timestamp();
  job.remote_addr = valid_utf8(remote_addr);
  // A pointer to a local is enough, because submit() returns only after the writer is done with
  // the job.
  job.fields = &clean;
  OriginFields clean_origin;
  for (std::size_t i = 0; i < origin.size(); ++i) clean_origin[i] = valid_utf8(origin[i]);
  job.origin = &clean_origin;
  job.report_id = &report_id;
  committer_->submit(job);
  return SavedReport{job.id, job.repeat};
}

}  // namespace lumo::server
