#pragma once
// The life cycle every content loader follows, written once:
//
//   Task GetData() {
//     std::string url = WithPlayer(jsonURL);
//     FetchResult r = co_await FetchRecords(url, Judging::Silent);
//     if (!r.ok) co_return;                 // failure already judged (and logged)
//     myDataList = r.list;
//     if (!StoreRecords(r.list, kPlan)) co_return;  // a short answer stores nothing
//     ... go on (open the start panel, load the next scene, fill a gallery)
//   }
//
// Silent loaders treat a network error or an HTTP error status as "nothing
// happened". Logged loaders log "<failPrefix><error text>" and, for an answer
// with no records, their empty message. A body that is not a record list ends
// the routine with a log line in both styles. The request is released when
// the FetchResult (and so the routine's frame) goes away.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Coroutine.h"

namespace lumo {
class WebRequest;
}

namespace lumo::content {

enum class Judging { Silent, Logged };

// The largest record answer the app reads. The biggest answers of the sample
// pack are a few kilobytes; a larger one is refused as malformed (logged with
// its address) and never held whole.
inline constexpr std::size_t kMaxRecordAnswerBytes = 4u << 20;

// A GET of a record answer, held to kMaxRecordAnswerBytes; not sent yet.
std::shared_ptr<WebRequest> RecordRequest(const std::string& url);

struct FetchOptions {
  Judging judging = Judging::Silent;
  int timeoutSeconds = 0;  // whole-request limit; 0: none (the platform's default)
  std::string failPrefix = "API request failed. Error: ";
  std::string emptyMessage = "No data available in the initial JSON response.";
  std::string parseFailPrefix = "The answer is not a record list: ";
};

struct FetchResult {
  bool ok = false;          // the request succeeded and the body is a record list
  bool transportFailed = false;
  DataList list;
  std::string error;        // why it failed
  std::shared_ptr<WebRequest> request;
};

// Awaitable GET of a record list. Sends when first awaited.
class FetchRecords {
 public:
  FetchRecords(std::string url, Judging judging);
  FetchRecords(std::string url, FetchOptions options);
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h);
  FetchResult await_resume();

 private:
  std::string url_;
  FetchOptions options_;
  std::shared_ptr<WebRequest> request_;
};

// Judges a finished request as FetchRecords does (exposed for loaders whose
// request is not a plain GET, and for tests).
FetchResult JudgeRecordAnswer(std::shared_ptr<WebRequest> request, const FetchOptions& options);

// How a record is stored in the preference store.
enum class StoreAs {
  Text,       // as received
  Trimmed,    // leading and trailing white space removed
  WholeInt,   // strict 32-bit whole number, stored as an int
  FloatValue, // invariant-culture float, stored as a float
  WholeIntOrFallback  // a whole number stored as an int; anything else stores `fallback` (logged)
};

struct RecordToKey {
  int position;
  const char* key;
  StoreAs as = StoreAs::Trimmed;
  int fallback = 0;  // WholeIntOrFallback
};

// Reads every listed record first; writes the keys, in order, only when all of
// them are present and readable. Returns false (and logs `who` with the
// missing position) for a short or unreadable answer; nothing is written then.
// With a report game code, playable content's identity ("studentID" = "1",
// "gameCode") is part of the same write and comes first.
bool StoreRecords(const DataList& list, std::span<const RecordToKey> plan, const std::string& who = "",
                  const char* reportGameCode = nullptr);

// Writes the listed records in order and stops at the first one that is
// missing or unreadable, keeping what was written before it.
bool StoreRecordsInOrder(const DataList& list, std::span<const RecordToKey> plan, const std::string& who = "");

// Playable content identifies itself to the performance report.
void StoreReportIdentity(const std::string& gameCode);

// --- the life cycle of a loader that stores what it reads --------------------------

// What a loader stores from an answer: its records by position and, for
// playable content, the report identity, in one all-or-nothing write.
struct LoaderPlan {
  const char* who;                        // the loader's name, for log lines
  std::span<const RecordToKey> records;
  const char* reportGameCode = nullptr;   // playable content: its "gameCode"
};

struct LoadOutcome {
  bool stored = false;           // the plan was written
  bool transportFailed = false;  // network error or HTTP error status
  DataList list;                 // the answer, when it was a record list
  std::string error;
};

// GET `url` followed by the player parameter, judged in the silent style,
// then the plan stored as one write. A failed request, a body that is not a
// record list and a short or unreadable answer store nothing (`out` says
// which). The request is released when the routine ends.
//   std::string url = jsonURL;  // a named string: no temporary in co_await
//   co_await FetchAndStore(url, &kPlan, &outcome);
// The caller awaits it, so `url` outlives the routine.
Task FetchAndStore(const std::string& url, const LoaderPlan* plan, LoadOutcome* out);

}  // namespace lumo::content
