/*
 * Holds a queue of reports in memory and mirrors it in one JSON file. The public calls load the
 * file on first use, and Keep and Remove write the whole queue back after a change. New reports
 * join at the back, so the front is the oldest and the first to go when the queue is over
 * capacity.
 */
#include "games/common/report/Outbox.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace lumo::games {

namespace fs = std::filesystem;
using nlohmann::json;

ReportOutbox& ReportOutbox::Current() {
  static std::unique_ptr<ReportOutbox> current;
  const std::string path = (fs::path(Settings::dataDir()) / kFileName).string();
  // A changed data directory replaces the outbox and destroys the old one, so call Current() again
  // instead of keeping its reference.
  if (!current || current->path() != path) current = std::make_unique<ReportOutbox>(path);
  return *current;
}

ReportOutbox::ReportOutbox(std::string path) : path_(std::move(path)) {}

void ReportOutbox::Load() {
  if (loaded_) return;
  // Set before reading, so even a failed read is not repeated and no record enters the queue
  // twice.
  loaded_ = true;
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  bool ok = doc.is_array();
  bool givenIds = false;
  if (ok) {
    for (const json& j : doc) {
      Report r;
      if (Report::FromJson(j, r)) {
        // Kept before reports had ids: it gets one now, once, and keeps it.
        if (r.report_id.empty()) {
          r.report_id = NewReportId();
          givenIds = true;
        }
        reports_.push_back(std::move(r));
      } else {
        // The loop goes on: if the second of three entries is bad, the first and third are still
        // recovered.
        ok = false;
      }
    }
  }
  // Written at once, or the next start would give the same reports different ids. The unreadable
  // case below saves as well.
  if (ok && givenIds) Save();
  if (!ok) {
    // Keep what could not be read for a person to look at; never lose it silently.
    const std::string aside = path_ + ".unreadable-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                          std::chrono::system_clock::now().time_since_epoch())
                                                          .count());
    fs::copy_file(path_, aside, fs::copy_options::overwrite_existing, ec);
    Log::Error("Report outbox: " + path_ + " could not be read; copied to " + aside + ", " +
               std::to_string(reports_.size()) + " kept reports recovered.");
    Save();
  }
}

void ReportOutbox::Save() {
  json doc = json::array();
  for (const Report& r : reports_) doc.push_back(r.ToJson());
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  // Written beside the real file and then renamed over it, so a failed write leaves the previous
  // file in place.
  const std::string tmp = path_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump();
    out.flush();
    if (!out) {
      Log::Error("Report outbox: cannot write " + tmp);
      return;
    }
  }
  fs::rename(tmp, path_, ec);
  if (ec) Log::Error("Report outbox: cannot replace " + path_ + ": " + ec.message());
}

void ReportOutbox::Keep(const Report& report) {
  Load();
  reports_.push_back(report);
  std::size_t dropped = 0;
  // Load sets no limit, so a file holding more than kCapacity reports is cut down here too.
  while (reports_.size() > kCapacity) {
    reports_.pop_front();
    ++dropped;
  }
  if (dropped)
    Log::Warning("Report outbox: full (" + std::to_string(kCapacity) + " reports); the oldest was dropped.");
  Save();
}

bool ReportOutbox::empty() {
  Load();
  return reports_.empty();
}

std::size_t ReportOutbox::size() {
  Load();
  return reports_.size();
}

// The queue must not be empty: check empty() first, since front() has no defined result then.
const Report& ReportOutbox::Oldest() {
  Load();
  return reports_.front();
}

const Report& ReportOutbox::At(std::size_t i) {
  Load();
  return reports_.at(i);
}

bool ReportOutbox::Remove(const Report& report) {
  Load();
  for (auto it = reports_.begin(); it != reports_.end(); ++it) {
    // An id decides alone when there is one; without it the whole report must be equal. `report`
    // may refer into the queue, as from Oldest(), because it is not read after the erase.
    if (report.report_id.empty() ? *it == report : it->report_id == report.report_id) {
      reports_.erase(it);
      Save();
      return true;
    }
  }
  return false;
}

}  // namespace lumo::games
