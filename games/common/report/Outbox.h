#pragma once
// Reports on their way to the reporting server, kept in the data folder from
// before their upload starts until the server has confirmed them:
// <data folder>/report-outbox.json, a JSON array of reports, oldest first.
// The outbox holds at most kCapacity reports; past that the oldest is
// dropped (and the drop logged). The file is rewritten whole (through a
// temporary file and a rename) whenever the outbox changes, so a cut-off
// write never leaves half a file; a file that cannot be read is logged and
// moved aside, never silently emptied.
#include <cstddef>
#include <deque>
#include <string>

#include "games/common/report/Report.h"

namespace lumo::games {

class ReportOutbox {
 public:
  static constexpr std::size_t kCapacity = 300;
  static constexpr const char* kFileName = "report-outbox.json";

  // The outbox of the current data folder (Settings::dataDir()).
  static ReportOutbox& Current();

  explicit ReportOutbox(std::string path);

  void Keep(const Report& report);
  bool empty();
  std::size_t size();
  // The oldest kept report; the outbox must not be empty.
  const Report& Oldest();
  // The kept report at `i`, oldest first; i < size().
  const Report& At(std::size_t i);
  // Removes a report once the server has confirmed it (the one of its report
  // id; without one, the oldest equal one); false when it is no longer kept.
  bool Remove(const Report& report);
  const std::string& path() const { return path_; }

 private:
  void Load();
  void Save();
  std::string path_;
  bool loaded_ = false;
  std::deque<Report> reports_;
};

}  // namespace lumo::games
