#pragma once
// The performance report every finished game sends to the reporting server:
// one form of thirteen text fields, always in this order: "data0" .. "data9",
// "_token" ("N/A"), "code" ("POST"), "student_id". What each "dataN" carries
// depends on the panel that sends it (ReportLayout in panel/ResultPanel.h).
//
// After the thirteen comes a field of our own, "report_id": 128 random bits
// made on the device, as 32 hexadecimal digits. The content server stores a
// report once per id and confirms a repeat as it confirmed the first copy,
// so sending a report again never makes a second one.
//
// Then five more of our own, which say who played what (SendReport fills
// those left empty): "player_id" (the installation's player id, the
// preference "PlayerIDLumd"), "game" (the scene name of the game),
// "played_on" (the letter number "001".."028", the picture or the story the
// game was played on), "app_version" and "ended_at" (the device's time when
// the game ended, ISO 8601 with its offset, e.g. 2027-01-04T18:20:00+01:00).
// A reporting server that reads the thirteen sees no change.
//
// Every report arrives once. SendReport writes the report to the outbox file
// of the data folder before its upload starts, and only the
// server's confirmation takes it out: an upload that fails, gets no answer
// within kUploadTimeoutSeconds or gets an answer that is not the server's
// confirmation leaves it there. The report sender, an object that survives
// scene loads, sends what the outbox holds one at a time, oldest first: at
// once after a report is sent or confirmed, a few seconds after the app
// starts, and after a failure again after a pause that grows from
// kFirstRetryPause, doubling, to kLongestRetryPause while the app runs. A
// report the server refuses (a 4xx answer) stays kept and does not hold up
// the ones after it: they go on, and it is tried again after the pause.
//
// Confirmed means a 2xx answer whose body is the server's acknowledgement,
// {"status":"stored","id":N}. A reporting server that answers with no body
// at all can be named in the setting LUMO_REPORTING_NO_BODY (its address, as
// in LUMO_REPORTING_URL): while the reports go to that address, a 2xx with
// an empty body is taken as its confirmation.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/net/WebForm.h"

namespace lumo::games {

inline constexpr const char* kReportIdField = "report_id";
// The fields of our own after "report_id", in this order.
inline constexpr std::array<const char*, 5> kOriginFieldNames = {"player_id", "game", "played_on", "app_version",
                                                                 "ended_at"};
// The setting that names a reporting server whose confirmation has no body.
inline constexpr const char* kNoBodyReportingSetting = "LUMO_REPORTING_NO_BODY";

// An upload that has not finished after this long has failed (the report stays kept).
inline constexpr int kUploadTimeoutSeconds = 15;
inline constexpr float kFirstRetryPause = 5.0f;
inline constexpr float kLongestRetryPause = 300.0f;

inline constexpr std::array<const char*, 13> kReportFieldNames = {
    "data0", "data1", "data2", "data3", "data4", "data5", "data6",
    "data7", "data8", "data9", "_token", "code", "student_id"};

struct Report {
  std::array<std::string, 10> data;
  std::string token = "N/A";
  std::string code = "POST";
  std::string student_id;
  std::string report_id;  // made by SendReport when empty
  // Who played what (filled by SendReport when empty, see above).
  std::string player_id;
  std::string game;
  std::string played_on;
  std::string app_version;
  std::string ended_at;

  // The thirteen fields, in order, then "report_id", then the five above.
  WebForm ToForm() const;
  nlohmann::json ToJson() const;
  // False when `j` is not a report as ToJson writes it (one kept before
  // reports had ids reads with an empty report_id).
  static bool FromJson(const nlohmann::json& j, Report& out);
  bool operator==(const Report&) const = default;
};

// What a game is played on, and so which preference names it.
enum class PlayedOnKind { Letter, Picture, Story };
// The letter ("LinkLettre"), the picture (the file name of "UrlPhoto", or
// the folder "Imagepath" when there is no photo) or the story ("urlStoryName").
std::string PlayedOn(PlayedOnKind kind);
// The device's time now as ISO 8601 with its offset.
std::string LocalTimeIso8601();
// Fills the five fields of our own that are empty, from the running app.
void FillOrigin(Report& report);

// 128 random bits as 32 lowercase hexadecimal digits.
std::string NewReportId();

// Whether an answer to a report upload is the server's confirmation: a 2xx
// with the acknowledgement body, or an empty body when `noBodyServer`.
bool IsConfirmation(long status, const std::string& body, bool noBodyServer);

// Keeps the report in the outbox (giving it an id) and has the report sender
// upload it, so that neither a scene change nor the app's end loses it.
void SendReport(Report report);

// The survivor object that posts reports and empties the outbox.
class ReportSender : public Component {
 public:
  // The sender of the running app; made (and kept across scene loads) on first use.
  static ReportSender& Get();

  // Keeps a fresh report and sends what the outbox holds (this one last).
  void Send(Report report);
  // Sends the kept reports now, oldest first, one after another; after a
  // failure the pause before the next try grows (see above). A pause in
  // progress is cut short.
  void SendKept();
  // Sends the kept reports after `seconds` of real time (the app's start).
  void SendKeptAfter(float seconds);
  // An upload is on its way or the next one waits out a pause.
  bool sendingKept() const { return running_; }
  // The pause after the next failure.
  float nextPause() const { return pause_; }
  std::string typeName() const override { return "ReportSender"; }

 private:
  Task Run();
  Task KeptAfter(float seconds);
  bool running_ = false;
  bool wake_ = false;
  float pause_ = kFirstRetryPause;
};

}  // namespace lumo::games
