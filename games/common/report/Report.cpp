#include "games/common/report/Report.h"

#include <nlohmann/json.hpp>

#include "content/Query.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "games/common/report/Outbox.h"

namespace lumo::letters {

using nlohmann::json;

WebForm Report::ToForm() const {
  WebForm form;
  for (std::size_t i = 0; i < data.size(); ++i) form.AddField(kReportFieldNames[i], data[i]);
  form.AddField("_token", token);
  form.AddField("code", code);
  form.AddField("student_id", student_id);
  return form;
}

json Report::ToJson() const {
  json j = json::object();
  for (std::size_t i = 0; i < data.size(); ++i) j[kReportFieldNames[i]] = data[i];
  j["_token"] = token;
  j["code"] = code;
  j["student_id"] = student_id;
  return j;
}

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
  return text("_token", out.token) && text("code", out.code) && text("student_id", out.student_id);
}

void SendReport(Report report) { ReportSender::Get().Send(std::move(report)); }

namespace {
std::string Waiting(std::size_t n) { return std::to_string(n) + (n == 1 ? " report waits" : " reports wait"); }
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

void ReportSender::Send(Report report) { StartCoroutine(Post(std::move(report))); }

void ReportSender::SendKept() {
  if (sendingKept_ || ReportOutbox::Current().empty()) return;
  StartCoroutine(PostKept());
}

void ReportSender::SendKeptAfter(float seconds) { StartCoroutine(KeptAfter(seconds)); }

Task ReportSender::KeptAfter(float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  SendKept();
}

Task ReportSender::Post(Report report) {
  auto req = WebRequest::Post(content::ReportingUrl(content::kReportPath), report.ToForm());
  req->Send();
  co_await WaitDone(req);
  if (req->result() == WebResult::Success) {
    Log::Info("Form upload complete! HTTP " + std::to_string(req->responseCode()));
    SendKept();
    co_return;
  }
  ReportOutbox& outbox = ReportOutbox::Current();
  outbox.Keep(report);
  Log::Error(req->error() + " (the report is kept and sent again later; " + Waiting(outbox.size()) + ")");
}

Task ReportSender::PostKept() {
  sendingKept_ = true;
  while (!ReportOutbox::Current().empty()) {
    Report report = ReportOutbox::Current().Oldest();
    auto req = WebRequest::Post(content::ReportingUrl(content::kReportPath), report.ToForm());
    req->Send();
    co_await WaitDone(req);
    ReportOutbox& outbox = ReportOutbox::Current();
    if (req->result() != WebResult::Success) {
      Log::Warning("Report outbox: a kept report could not be sent: " + req->error() + " (" + Waiting(outbox.size()) + ")");
      break;
    }
    outbox.Remove(report);
    Log::Info("Report outbox: a kept report was sent, HTTP " + std::to_string(req->responseCode()) + " (" +
              Waiting(outbox.size()) + ")");
  }
  sendingKept_ = false;
}

}  // namespace lumo::letters
