#pragma once
// The performance report every finished game sends to the reporting server:
// one form of thirteen text fields, always in this order: "data0" .. "data9",
// "_token" ("N/A"), "code" ("POST"), "student_id". What each "dataN" carries
// depends on the panel that sends it (ReportLayout in panel/ResultPanel.h).
//
// Reports are not lost when the network is down: SendReport hands the form to
// the report sender, an object that survives scene loads. A report whose
// upload fails is kept in the outbox file of the data folder and sent again,
// oldest first, after the next successful upload and at the next start.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/net/WebForm.h"

namespace lumo::letters {

inline constexpr std::array<const char*, 13> kReportFieldNames = {
    "data0", "data1", "data2", "data3", "data4", "data5", "data6",
    "data7", "data8", "data9", "_token", "code", "student_id"};

struct Report {
  std::array<std::string, 10> data;
  std::string token = "N/A";
  std::string code = "POST";
  std::string student_id;

  // The thirteen fields, in order.
  WebForm ToForm() const;
  nlohmann::json ToJson() const;
  // False when `j` is not a report as ToJson writes it.
  static bool FromJson(const nlohmann::json& j, Report& out);
  bool operator==(const Report&) const = default;
};

// Sends the report from the report sender (so a scene change does not abandon
// it); a failed upload goes to the outbox.
void SendReport(Report report);

// The survivor object that posts reports and empties the outbox.
class ReportSender : public Component {
 public:
  // The sender of the running app; made (and kept across scene loads) on first use.
  static ReportSender& Get();

  // Posts a fresh report now. On success the kept reports follow.
  void Send(Report report);
  // Sends the kept reports, oldest first, one after another; stops at the
  // first that fails (it stays first in the outbox).
  void SendKept();
  // Sends the kept reports after `seconds` of real time (the app's start).
  void SendKeptAfter(float seconds);
  bool sendingKept() const { return sendingKept_; }
  std::string typeName() const override { return "ReportSender"; }

 private:
  Task Post(Report report);
  Task PostKept();
  Task KeptAfter(float seconds);
  bool sendingKept_ = false;
};

}  // namespace lumo::letters
