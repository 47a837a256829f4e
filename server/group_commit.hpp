// Group commit: request threads queue their writes and wait; one writer
// thread takes everything queued, writes it in one transaction and wakes the
// waiters once that transaction is durable. Under load a commit carries
// hundreds of writes for the price of one sync, and a reader never waits
// behind a queue of single-row transactions.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "report_store.hpp"

namespace lumo::server {

struct WriteJob {
  enum class Kind { player, report };
  Kind kind = Kind::player;
  std::string at;                      // when it arrived (utc_timestamp)
  std::string remote_addr;
  const std::string* os = nullptr;     // player
  const ReportFields* fields = nullptr;  // report
  const std::string* report_id = nullptr;  // report; empty: none
  const OriginFields* origin = nullptr;    // report; an empty text is stored as NULL
  std::int64_t id = 0;                 // set by the commit
  bool repeat = false;                 // set by the commit: the report id was stored already
  std::string error;                   // set when this write failed
  bool done = false;
};

class GroupCommitter {
public:
  // `commit` writes every job of the batch in one transaction and returns
  // once it is durable, setting each job's id (or its error). When it throws
  // StoreError the transaction is taken as rolled back and the jobs are
  // tried again one by one, so that one write that cannot be stored fails
  // alone.
  using Commit = std::function<void(const std::vector<WriteJob*>& batch)>;
  GroupCommitter(Commit commit, std::size_t max_batch);
  ~GroupCommitter();  // commits what is queued, then stops
  GroupCommitter(const GroupCommitter&) = delete;
  GroupCommitter& operator=(const GroupCommitter&) = delete;

  // Blocks until the job is committed; throws StoreError when it failed.
  void submit(WriteJob& job);

private:
  void run();

  Commit commit_;
  std::size_t max_batch_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable committed_;
  std::deque<WriteJob*> pending_;
  bool stopping_ = false;
  std::thread writer_;
};

// A store whose writes go through a GroupCommitter; a backend gives the
// commit of one batch. Text is stored as valid UTF-8 (the database of one
// backend would refuse a broken sequence or a NUL, and both store the same).
class GroupCommitStore : public ReportStore {
public:
  std::int32_t next_player_id(const std::string& os, const std::string& remote_addr) final;
  SavedReport save_report(const ReportFields& fields, const std::string& remote_addr,
                          const std::string& report_id, const OriginFields& origin) final;

protected:
  // The backend's constructor calls start() once it is ready to commit, and
  // its destructor stop() before it closes its connections.
  void start(std::size_t max_batch);
  void stop();
  virtual void commit(const std::vector<WriteJob*>& batch) = 0;

private:
  std::unique_ptr<GroupCommitter> committer_;
};

}  // namespace lumo::server
