/*
 * Fetches a record list over the network, judges the answer and copies chosen records into the
 * preference store. Awaiting a FetchRecords sends the request and suspends the routine until it is
 * done; JudgeRecordAnswer then turns it into a FetchResult. The storing half passes each record
 * through Read, which checks and converts it into a Value, and then Write. FetchAndStore chains
 * both halves and reports through its LoadOutcome.
 */
#include "content/Loader.h"

#include "content/Formats.h"
#include "content/Query.h"
#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::content {

FetchRecords::FetchRecords(std::string url, Judging judging) : url_(std::move(url)) { options_.judging = judging; }
FetchRecords::FetchRecords(std::string url, FetchOptions options) : url_(std::move(url)), options_(std::move(options)) {}

std::shared_ptr<WebRequest> RecordRequest(const std::string& url) {
  auto request = WebRequest::Get(url);
  request->SetMaxBodyBytes(kMaxRecordAnswerBytes);
  return request;
}

void FetchRecords::await_suspend(Task::Handle h) {
  request_ = RecordRequest(url_);
  // Zero or a negative limit leaves the request's own timeout in place.
  if (options_.timeoutSeconds > 0) request_->SetTimeoutSeconds(options_.timeoutSeconds);
  request_->Send();
  // The wait condition holds its own shared pointer instead of `this`, so the request lives as
  // long as the condition does.
  auto req = request_;
  detail::Suspend(h, {WaitKind::Until, 0, detail::CurrentFrame(), [req] { return req->IsDone(); }});
}

// The request moves into the result, so this object no longer holds it after resuming.
FetchResult FetchRecords::await_resume() { return JudgeRecordAnswer(std::move(request_), options_); }

FetchResult JudgeRecordAnswer(std::shared_ptr<WebRequest> request, const FetchOptions& options) {
  FetchResult out;
  out.request = request;
  // Covers a null request as well as an unfinished one. It counts as a transport failure but is
  // not logged, even in the Logged style.
  if (!request || !request->IsDone()) {
    out.transportFailed = true;
    out.error = "the request did not run";
    return out;
  }
  const bool silent = options.judging == Judging::Silent;
  // An answer that is not a record list is logged with its address in both styles.
  auto malformed = [&](std::string why) {
    // transportFailed stays false here, which lets a caller tell a bad body from a failed
    // connection. The judging style changes only the log level.
    out.error = std::move(why);
    std::string line = options.parseFailPrefix + out.error + " (" + request->url() + ")";
    if (silent)
      Log::Warning(line);
    else
      Log::Error(line);
    return out;
  };
  // Too large to be a record list: malformed, not a network failure.
  if (request->bodyTooLarge()) return malformed(request->error());
  if (request->result() != WebResult::Success) {
    out.transportFailed = true;
    out.error = request->error();
    if (!silent) Log::Error(options.failPrefix + out.error);
    return out;
  }
  std::string why;
  auto list = ParseDataList(request->text(), &why);
  if (!list) return malformed(why);
  // An empty list fails only in the Logged style. A silent caller gets ok with no records, and a
  // plan that needs one then fails in Read.
  if (!silent && list->empty()) {
    out.error = "empty";
    Log::Error(options.emptyMessage);
    return out;
  }
  out.list = std::move(*list);
  out.ok = true;
  return out;
}

namespace {

// One record, converted but not yet stored. `as` tells which of the other fields holds the value,
// so pass it to Write only after Read returned true.
struct Value {
  StoreAs as;
  std::string text;
  int whole = 0;
  float number = 0;
};

bool Read(const DataList& list, const RecordToKey& r, Value& v, const std::string& who) {
  const std::string* s = list.At(static_cast<std::size_t>(r.position));
  std::string prefix = who.empty() ? std::string() : who + ": ";
  if (!s) {
    Log::Warning(prefix + "the answer has no record " + std::to_string(r.position) + " (" + std::to_string(list.size()) +
                 " records)");
    return false;
  }
  v.as = r.as;
  switch (r.as) {
    case StoreAs::Text: v.text = *s; return true;
    case StoreAs::Trimmed: v.text = Trim(*s); return true;
    case StoreAs::WholeInt: {
      auto n = ParseWholeNumber(*s);
      if (!n) {
        Log::Warning(prefix + "record " + std::to_string(r.position) + " is not a whole number: \"" + *s + "\"");
        return false;
      }
      v.whole = *n;
      return true;
    }
    case StoreAs::WholeIntOrFallback: {
      auto n = ParseWholeNumber(*s);
      // The fallback replaces unreadable text only. A missing record has already failed above,
      // whatever the fallback is.
      if (!n) Log::Warning(prefix + "record " + std::to_string(r.position) + " is not a whole number: \"" + *s +
                           "\"; " + r.key + " is " + std::to_string(r.fallback));
      v.whole = n ? *n : r.fallback;
      return true;
    }
    case StoreAs::FloatValue: {
      auto f = ParseInvariantFloat(*s);
      if (!f) {
        Log::Warning(prefix + "record " + std::to_string(r.position) + " is not a number: \"" + *s + "\"");
        return false;
      }
      v.number = *f;
      return true;
    }
  }
  // Reached only when `as` holds a value outside the enum.
  return false;
}

void Write(const char* key, const Value& v) {
  switch (v.as) {
    case StoreAs::Text:
    case StoreAs::Trimmed: PlayerPrefs::SetString(key, v.text); break;
    case StoreAs::WholeInt:
    case StoreAs::WholeIntOrFallback: PlayerPrefs::SetInt(key, v.whole); break;
    case StoreAs::FloatValue: PlayerPrefs::SetFloat(key, v.number); break;
  }
}

}  // namespace

bool StoreRecords(const DataList& list, std::span<const RecordToKey> plan, const std::string& who,
                  const char* reportGameCode) {
  // Converting everything before the first write keeps a bad answer from mixing old and new
  // content: if the third of three records is unreadable, the first two keys keep their old
  // values.
  std::vector<Value> values(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (!Read(list, plan[i], values[i], who)) return false;
  // Only null skips the identity; an empty code is still written. Records follow it, so a plan
  // entry with the same key would win.
  if (reportGameCode) StoreReportIdentity(reportGameCode);
  for (std::size_t i = 0; i < plan.size(); ++i) Write(plan[i].key, values[i]);
  return true;
}

// Each record is written before the next is read. False therefore does not mean the store is
// unchanged: if the third record fails, the first two are already stored.
bool StoreRecordsInOrder(const DataList& list, std::span<const RecordToKey> plan, const std::string& who) {
  for (const RecordToKey& r : plan) {
    Value v;
    if (!Read(list, r, v, who)) return false;
    Write(r.key, v);
  }
  return true;
}

void StoreReportIdentity(const std::string& gameCode) {
  PlayerPrefs::SetString(keys::StudentID, "1");
  PlayerPrefs::SetString(keys::GameCode, gameCode);
}

Task FetchAndStore(const std::string& url, const LoaderPlan* plan, LoadOutcome* out) {
  FetchRecords fetch(WithPlayer(url), Judging::Silent);
  // `plan` and `out` are used after this wait, so both must outlive the routine.
  FetchResult r = co_await fetch;
  out->transportFailed = r.transportFailed;
  out->error = r.error;
  if (!r.ok) co_return;
  // Handed over before storing, so the caller has the list even when the plan cannot be met.
  out->list = std::move(r.list);
  out->stored = StoreRecords(out->list, plan->records, plan->who, plan->reportGameCode);
  if (!out->stored) out->error = "short or unreadable answer";
}

}  // namespace lumo::content
