/*
 * Turns a finished game's result into a report, stores it and uploads it until the server confirms
 * it. SendReport hands the report to the one ReportSender, whose Send completes its fields, writes
 * it to the outbox and notes it in the play history before it wakes the upload loop. Run is that
 * loop, a coroutine: on each turn it looks at the outbox afresh, posts one report and judges the
 * answer with Undelivered and IsRefusal. running_ keeps a second loop from starting, wake_ cuts a
 * pause short, and pause_ carries the growing delay from one failure to the next.
 */
#include "games/common/report/Report.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "content/Keys.h"
#include "content/Query.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"
#include "games/common/report/Outbox.h"
#include "shell/settings/PlayHistory.h"

namespace lumo::games {

using nlohmann::json;

WebForm Report::ToForm() const {
  WebForm form;
  // data has ten entries, so this uses only the first ten of the thirteen names; the last three
  // are written out below in the table's order.
  for (std::size_t i = 0; i < data.size(); ++i) form.AddField(kReportFieldNames[i], data[i]);
  form.AddField("_token", token);
  form.AddField("code", code);
  form.AddField("student_id", student_id);
  form.AddField(kReportIdField, report_id);
  // Value i goes out under kOriginFieldNames[i], here and in ToJson and FromJson, so a change to
  // that order has to be made in all three lists.
  const std::array<const std::string*, 5> origin = {&player_id, &game, &played_on, &app_version, &ended_at};
  for (std::size_t i = 0; i < origin.size(); ++i) form.AddField(kOriginFieldNames[i], *origin[i]);
  return form;
}

json Report::ToJson() const {
  json j = json::object();
  for (std::size_t i = 0; i < data.size(); ++i) j[kReportFieldNames[i]] = data[i];
  j["_token"] = token;
  j["code"] = code;
  j["student_id"] = student_id;
  j[kReportIdField] = report_id;
  const std::array<const std::string*, 5> origin = {&player_id, &game, &played_on, &app_version, &ended_at};
  for (std::size_t i = 0; i < origin.size(); ++i) j[kOriginFieldNames[i]] = *origin[i];
  return j;
}

// Fields are written to `out` as they are read, so after a false result it may hold a mix of old
// and new values and must not be used.
bool Report::FromJson(const json& j, Report& out) {
  if (!j.is_object()) return false;
  auto text = [&](const char* name, std::string& field) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_string()) return false;
    field = it->get<std::string>();
    return true;
  };
  for (std::size_t i = 0; i < out.data.size(); ++i)
    if (!text(kReportFieldNames[i], out.data[i])) return false;
  if (!(text("_token", out.token) && text("code", out.code) && text("student_id", out.student_id))) return false;
  // Cleared first, so that a reused `out` does not keep an earlier id when the key is absent. A
  // key that is present but not a string fails the whole report.
  out.report_id.clear();
  if (j.contains(kReportIdField) && !text(kReportIdField, out.report_id)) return false;
  // Reports kept before these fields existed read with them empty.
  const std::array<std::string*, 5> origin = {&out.player_id, &out.game, &out.played_on, &out.app_version,
                                              &out.ended_at};
  for (std::size_t i = 0; i < origin.size(); ++i) {
    origin[i]->clear();
    if (j.contains(kOriginFieldNames[i]) && !text(kOriginFieldNames[i], *origin[i])) return false;
  }
  return true;
}

std::string NewReportId() {
  static std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    // Each draw is padded to eight digits, so 0x2a becomes "0000002a" and four draws give 32
    // digits; the ninth char holds the terminator.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

bool IsConfirmation(long status, const std::string& body, bool noBodyServer) {
  if (status < 200 || status > 299) return false;
  if (noBodyServer && body.empty()) return true;
  // With exceptions off, a malformed or empty body parses to a discarded value, which is not an
  // object. An HTML page sent with status 200 is therefore no confirmation, and neither is an "id"
  // sent as a string.
  const json j = json::parse(body, nullptr, false);
  if (!j.is_object()) return false;
  const auto st = j.find("status");
  const auto id = j.find("id");
  return st != j.end() && st->is_string() && *st == "stored" && id != j.end() && id->is_number_integer();
}

std::string PlayedOn(PlayedOnKind kind) {
  switch (kind) {
    case PlayedOnKind::Letter: return PlayerPrefs::GetString(keys::LinkLettre, "");
    case PlayedOnKind::Picture: {
      const std::string photo = PlayerPrefs::GetString(keys::UrlPhoto, "");
      if (photo.empty()) return PlayerPrefs::GetString(keys::Imagepath, "");
      // "photos/cat.png" gives "cat.png"; a name without a slash is used whole.
      const auto slash = photo.find_last_of('/');
      return slash == std::string::npos ? photo : photo.substr(slash + 1);
    }
    case PlayedOnKind::Story: return PlayerPrefs::GetString(keys::UrlStoryName, "");
  }
  return "";
}

std::string LocalTimeIso8601() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // strftime writes the offset as +hhmm; ISO 8601 with a colon reads in every browser and database.
  std::string s = text;
  // "+0100" becomes "+01:00". When no offset was written, the fifth character from the end is a
  // digit of the time, not a sign, and the text stays as it is.
  if (s.size() >= 5 && (s[s.size() - 5] == '+' || s[s.size() - 5] == '-')) s.insert(s.size() - 2, ":");
  return s;
}

// Values the caller has already set are kept. played_on stays as given, since its source depends
// on a PlayedOnKind that is not known here. The game is the scene active at the time of the call,
// so call this before leaving it.
void FillOrigin(Report& r) {
  if (r.player_id.empty()) r.player_id = PlayerPrefs::GetString(keys::PlayerIDLumd, "");
  if (r.game.empty()) r.game = SceneManager::GetActiveScene().name;
  if (r.app_version.empty()) r.app_version = Application::version();
  if (r.ended_at.empty()) r.ended_at = LocalTimeIso8601();
}

void SendReport(Report report) { ReportSender::Get().Send(std::move(report)); }

namespace {

std::string Waiting(std::size_t n) { return std::to_string(n) + (n == 1 ? " report waits" : " reports wait"); }

std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
  return text;
}

bool NoBodyServer() {
  std::string named = Settings::Get(kNoBodyReportingSetting);
  while (!named.empty() && named.back() == '/') named.pop_back();
  // An empty setting never matches, even if the reporting address is empty too.
  return !named.empty() && named == Settings::reportingUrl();
}

// Why an upload did not deliver its report, or "" when the server confirmed it.
std::string Undelivered(const WebRequest& req) {
  // An empty string means delivered, so a failure without an error text falls back to the name of
  // its result.
  if (req.result() != WebResult::Success) return req.error().empty() ? ToString(req.result()) : req.error();
  if (!IsConfirmation(req.responseCode(), req.text(), NoBodyServer()))
    return "The reporting server's answer is not its confirmation (HTTP " + std::to_string(req.responseCode()) + ", " +
           std::to_string(req.text().size()) + " bytes)";
  return "";
}

// The server answered that it will not take this report (a 4xx other than
// a time-out or "too many"): sending it again now would fail the same way.
bool IsRefusal(const WebRequest& req) {
  // 408, 429 and 5xx answers, like a 2xx that is not a confirmation, concern the server's state
  // more than this report, so they end the round and start a pause.
  const long code = req.responseCode();
  return req.result() == WebResult::ProtocolError && code >= 400 && code < 500 && code != 408 && code != 429;
}

}  // namespace

ReportSender& ReportSender::Get() {
  static Ref<ReportSender> sender;
  if (!sender) {
    GameObject* go = GameObject::Create("ReportSender");
    DontDestroyOnLoad(go);
    sender = go->AddComponent<ReportSender>();
  }
  return *sender;
}

void ReportSender::Send(Report report) {
  // The id is set before the report is kept, so the copy on disk and every repeated upload carry
  // the same one.
  if (report.report_id.empty()) report.report_id = NewReportId();
  FillOrigin(report);
  // On disk before a byte goes out: whatever happens to the upload or the app, the report is there.
  ReportOutbox& outbox = ReportOutbox::Current();
  outbox.Keep(report);
  Log::Info("Report " + report.report_id + " kept until the server confirms it (" + Waiting(outbox.size()) + ")");
  // The app's own history, for the grown-ups' progress page: kept whether or not the report ever arrives
  // (after the outbox, so that the report is on disk as early as ever).
  const std::string& s9 = report.data[9];
  // Only a single digit from 0 to 3 counts: "2" is recorded as 2, while "", "4" and "10" are
  // recorded as -1.
  shell::RecordPlayed({report.game, report.played_on, s9.size() == 1 && s9[0] >= '0' && s9[0] <= '3' ? s9[0] - '0' : -1,
                       report.ended_at});
  SendKept();
}

void ReportSender::SendKept() {
  // Set even while the loop runs: it ends a pause in progress, and if an upload under way then
  // fails, the pause after it is skipped.
  wake_ = true;
  if (running_ || ReportOutbox::Current().empty()) return;
  running_ = true;
  StartCoroutine(Run());
}

void ReportSender::SendKeptAfter(float seconds) { StartCoroutine(KeptAfter(seconds)); }

Task ReportSender::KeptAfter(float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  SendKept();
}

Task ReportSender::Run() {
  // The place in the outbox of the report to send next: the oldest, past
  // those the server has refused in this round.
  std::size_t next = 0;
  while (!ReportOutbox::Current().empty()) {
    wake_ = false;
    std::string why;
    if (next < ReportOutbox::Current().size()) {
      // A copy, because reports can be added or dropped while the upload is awaited, which could
      // leave a reference dangling. Remove then finds the report by its id, not by its place.
      const Report report = ReportOutbox::Current().At(next);
      auto req = WebRequest::Post(content::ReportingUrl(content::kReportPath), report.ToForm());
      req->SetTimeoutSeconds(kUploadTimeoutSeconds);
      req->Send();
      co_await WaitDone(req);
      why = Undelivered(*req);
      ReportOutbox& outbox = ReportOutbox::Current();
      if (why.empty()) {
        outbox.Remove(report);
        pause_ = kFirstRetryPause;
        Log::Info("Form upload complete! HTTP " + std::to_string(req->responseCode()) +
                  (outbox.empty() ? std::string() : " (" + Waiting(outbox.size()) + ")"));
        // `next` stays put, because the removal moves the following report into this place. With
        // report 0 refused and report 1 confirmed, the former report 2 is now at 1.
        continue;
      }
      if (IsRefusal(*req)) {
        // This report, not the network: it stays kept, and the next one goes.
        Log::Error(why + " (the server refuses this report; it stays kept, and the next one goes)");
        // With three reports all refused, `next` reaches 3, the size of the outbox; the next turn
        // then takes the else branch, pauses and starts again from the oldest.
        ++next;
        continue;
      }
    } else {
      why = "Every kept report was refused";
    }
    next = 0;
    // This wait uses the old value and the doubled one is for the next failure: 5, 10, 20, 40, 80,
    // 160, then 300 s, as 320 is capped. A confirmed report sets it back to 5.
    const float pause = pause_;
    pause_ = std::min(pause_ * 2, kLongestRetryPause);
    Log::Error(why + " (the report is kept and sent again in " + Seconds(pause) + " s; " +
               Waiting(ReportOutbox::Current().size()) + ")");
    const double until = detail::RealNow() + pause;
    WaitUntil due([this, until] { return wake_ || detail::RealNow() >= until; });
    co_await due;
  }
  // Reached once the outbox is empty; the next SendKept that finds a report starts a new loop.
  running_ = false;
}

}  // namespace lumo::games
