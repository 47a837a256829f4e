/*
 * Keeps the schedule of local notifications and receives push messages, both driven by hooks at
 * the start of a frame. SendNotification stores an entry with its next fire time, Tick passes due
 * entries to Show, and changes are written to a JSON file by a worker. Push messages come from an
 * inbox folder and from a polled web address; both ways end in Deliver, which emits to the
 * subscribers later. Workers get copies and report back through shared state, so the lists
 * themselves need no lock. Get() creates each service on first use, and Install replaces it.
 */
#include "engine/notify/Notifications.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"

namespace lumo::notify {

namespace fs = std::filesystem;
using nlohmann::json;

const char* ToString(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
    default: return "Unknown";
  }
}

namespace {

std::string LocalText(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Writes the fields as they are, without normalizing them; ParseTm reads this format back.
std::string TmText(const std::tm& tm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Needs all six numbers and leaves `out` alone when one is missing. std::tm counts years from 1900
// and months from 0, so year 2030, month 3 is stored as 130 and 2.
bool ParseTm(const std::string& text, std::tm& out) {
  std::tm tm{};
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec) != 6)
    return false;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  out = tm;
  return true;
}

std::time_t ToTime(std::tm tm) {
  // -1 lets mktime work out whether daylight saving applies on that day; a flag left over from
  // another date could shift the result by an hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The same local time one day later (a calendar day, whatever the clock change).
std::time_t NextDay(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // mktime normalizes the overflow: January 32 becomes February 1. Adding 86400 seconds instead
  // would move the hour on a day when the clock changes.
  tm.tm_mday += 1;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The holder is on the heap and is not freed, so static destruction at exit does not destroy the
// service while other code may still use it.
std::unique_ptr<LocalNotifications>& InstalledNotifications() {
  static auto* p = new std::unique_ptr<LocalNotifications>();
  return *p;
}

bool WriteWhole(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // The text goes to a temporary file beside the target and is renamed over it once complete, so a
  // write cut short leaves the previous file whole. A folder that could not be created shows up as
  // a failed stream below.
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

LocalNotifications& LocalNotifications::Get() {
  auto& n = InstalledNotifications();
  if (!n) {
    if (service::ChooseBackend() == service::Backend::Desktop)
      n = std::make_unique<DesktopNotifications>();
    else
      n = std::make_unique<HeadlessNotifications>();
  }
  return *n;
}

// Destroys the service installed before, which removes its hook and waits for its writes;
// references from an earlier Get() are then invalid. After installing null, the next Get() creates
// the default again.
void LocalNotifications::Install(std::unique_ptr<LocalNotifications> service) {
  InstalledNotifications() = std::move(service);
}

LocalNotifications::LocalNotifications(std::string file)
    : file_(file.empty() ? Settings::dataDir() + "/notifications.json" : std::move(file)) {
  Load();
  // Runs from the frame loop until the destructor removes it. If unscaledTime has gone back behind
  // lastTick_, it ticks at once instead of waiting for the clock to catch up.
  hook_ = World::Get().AddHook(FramePhase::BeginFrame, 21, "notifications", [this] {
    // About once a second is enough for a clock of whole minutes.
    if (lastTick_ >= 0 && Time::unscaledTime >= lastTick_ && Time::unscaledTime - lastTick_ < 1.0f) return;
    lastTick_ = Time::unscaledTime;
    // Workers set this flag, and the frame reports it. The exchange clears it, so one failure is
    // not logged again every second.
    if (pendingWrites_->failed.exchange(false))
      Log::Error("The notification schedule could not be written to " + file_ + ".");
    Tick();
  });
}

LocalNotifications::~LocalNotifications() {
  // The hook captures `this`, so it goes first; then the queued writes are waited for.
  if (hook_) World::Get().RemoveHook(hook_);
  Flush();
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      Save();
      return;
    }
  channels_.push_back(channel);
  Save();
}

// A one-off time is returned even if it is past. A daily one moves to the first occurrence after
// now: 09:00 requested at 14:00, or at 09:00 exactly, gives tomorrow 09:00.
std::time_t LocalNotifications::FirstFire(const Notification& n) const {
  std::time_t t = ToTime(n.fireTime);
  if (n.repeat == Repeat::Daily) {
    const std::time_t now = Now();
    while (t <= now) t = NextDay(t);
  }
  return t;
}

// Returns the new id, or -1 for an unregistered channel, in which case nothing is stored. An entry
// that is already due is shown before this returns, so a one-off id may be Delivered from the
// start.
int LocalNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
  bool known = false;
  for (auto& c : channels_) known = known || c.id == channelId;
  if (!known) {
    Log::Error("A notification was sent on the channel \"" + channelId + "\", which is not registered.");
    return -1;
  }
  ScheduledNotification s;
  s.id = nextId_++;
  s.channel = channelId;
  s.notification = notification;
  s.nextFire = FirstFire(notification);
  scheduled_.push_back(s);
  Save();
  Tick();  // a one-off notification in the past fires at once
  return s.id;
}

// A daily notification stays Scheduled after it has been shown. The delivered ids are not saved,
// so after a restart they answer Unknown.
NotificationStatus LocalNotifications::CheckStatus(int id) const {
  for (auto& s : scheduled_)
    if (s.id == id) return NotificationStatus::Scheduled;
  for (int d : delivered_)
    if (d == id) return NotificationStatus::Delivered;
  return NotificationStatus::Unknown;
}

// nextId_ keeps counting, so an id handed out earlier does not come to mean another notification.
void LocalNotifications::CancelAllNotifications() {
  scheduled_.clear();
  delivered_.clear();
  Save();
}

void LocalNotifications::Tick() {
  const std::time_t now = Now();
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->nextFire > now) {
      ++it;
      continue;
    }
    // A copy, because the entry is erased or moved to its next time before Show gets it. Show runs
    // while `it` points into scheduled_, so an implementation must not send or cancel
    // notifications.
    ScheduledNotification due = *it;
    // Lateness is measured before the entry moves. Due Monday 09:00 and checked Wednesday 10:00,
    // it moves on to Thursday 09:00 and is shown at most once, not once per day passed.
    if (it->notification.repeat == Repeat::Daily) {
      // Missed while the app was not running: not shown late, it moves on.
      const bool missed = now - it->nextFire > kLateSeconds;
      while (it->nextFire <= now) it->nextFire = NextDay(it->nextFire);
      ++it;
      changed = true;
      if (missed) continue;
    } else {
      delivered_.push_back(it->id);
      it = scheduled_.erase(it);
    }
    changed = true;
    Show(due);
  }
  if (changed) Save();
}

void LocalNotifications::Load() {
  std::ifstream in(file_, std::ios::binary);
  // No file yet, as on a first run, is not an error.
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  json doc = json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("The notification schedule " + file_ + " is not readable; it starts empty.");
    return;
  }
  // value() falls back to the default for a missing key but throws when a value has the wrong
  // type; the catch below then drops both lists, so no half-read schedule stays.
  try {
    nextId_ = doc.value("next_id", 1);
    for (const json& c : doc.value("channels", json::array()))
      channels_.push_back({c.value("id", ""), c.value("name", ""), c.value("description", ""),
                           static_cast<Importance>(c.value("importance", 3))});
    for (const json& j : doc.value("scheduled", json::array())) {
      ScheduledNotification s;
      s.id = j.value("id", 0);
      s.channel = j.value("channel", "");
      s.notification.title = j.value("title", "");
      s.notification.text = j.value("text", "");
      s.notification.smallIcon = j.value("small_icon", "");
      s.notification.largeIcon = j.value("large_icon", "");
      s.notification.showTimestamp = j.value("show_timestamp", false);
      s.notification.repeat = j.value("repeat", "none") == "daily" ? Repeat::Daily : Repeat::None;
      std::tm fire{}, next{};
      if (!ParseTm(j.value("fire_time", ""), fire) || !ParseTm(j.value("next_fire", ""), next)) {
        Log::Error("A notification in " + file_ + " has no readable time; it is dropped.");
        continue;
      }
      s.notification.fireTime = fire;
      // Times are stored as local wall-clock text, so 09:00 stays 09:00 if the time zone has
      // changed since. next_fire is kept apart from fire_time because a daily entry moves on while
      // its requested time stays.
      s.nextFire = ToTime(next);
      scheduled_.push_back(s);
      // Keeps new ids clear of loaded ones even if next_id is too low: with next_id 4 and an entry
      // 7, the next id is 8.
      if (s.id >= nextId_) nextId_ = s.id + 1;
    }
  } catch (const std::exception& e) {
    Log::Error("The notification schedule " + file_ + " is not readable (" + e.what() + "); it starts empty.");
    channels_.clear();
    scheduled_.clear();
  }
}

// Takes the whole schedule as text here, on the caller's thread, so the worker does not read the
// lists while they change.
void LocalNotifications::Save() const {
  json doc;
  doc["next_id"] = nextId_;
  doc["channels"] = json::array();
  for (auto& c : channels_)
    doc["channels"].push_back(
        {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", static_cast<int>(c.importance)}});
  doc["scheduled"] = json::array();
  for (auto& s : scheduled_) {
    const Notification& n = s.notification;
    doc["scheduled"].push_back({{"id", s.id},
                                {"channel", s.channel},
                                {"title", n.title},
                                {"text", n.text},
                                {"small_icon", n.smallIcon},
                                {"large_icon", n.largeIcon},
                                {"show_timestamp", n.showTimestamp},
                                {"fire_time", TmText(n.fireTime)},
                                {"repeat", n.repeat == Repeat::Daily ? "daily" : "none"},
                                {"next_fire", LocalText(s.nextFire)}});
  }
  // Written away from the frame; the newest schedule wins whatever order the
  // workers take the writes in.
  struct Writes {
    // Held during the whole write, since two workers would otherwise fill the same temporary file.
    std::mutex mutex;
    unsigned long long written = 0;
  };
  static Writes* writes = new Writes();
  static std::atomic<unsigned long long> issued{0};
  const unsigned long long seq = ++issued;
  // Counted before the job is queued, so Flush cannot see zero while a write is on its way. The
  // job holds the shared counter and not `this`.
  ++pendingWrites_->count;
  auto pending = pendingWrites_;
  std::string text = doc.dump(1) + "\n";
  std::string file = file_;
  Workers::Run([seq, text = std::move(text), file = std::move(file), pending] {
    {
      std::lock_guard<std::mutex> lock(writes->mutex);
      // If write 5 was done first, write 4 finds 4 > 5 false and leaves the newer file alone.
      if (seq > writes->written) {
        if (WriteWhole(file, text))
          writes->written = seq;
        else
          pending->failed = true;
      }
    }
    // Comes last, after `failed` is set, so a zero count means that the outcome is known.
    --pending->count;
  });
}

void LocalNotifications::Flush() const {
  while (pendingWrites_->count > 0) Workers::WaitForOne(10);
  if (pendingWrites_->failed.exchange(false))
    Log::Error("The notification schedule could not be written to " + file_ + ".");
}

// --- push ------------------------------------------------------------------------------------

namespace {
std::unique_ptr<PushMessaging>& InstalledPush() {
  static auto* p = new std::unique_ptr<PushMessaging>();
  return *p;
}

// Gives 32 hex digits. The constructor accepts a stored token by that length, so change both
// together or each start makes a new token.
std::string NewToken() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (int i = 0; i < 32; ++i) t += hex[rd() % 16];
  return t;
}
}  // namespace

PushMessaging& PushMessaging::Get() {
  auto& p = InstalledPush();
  if (!p) p = std::make_unique<PushMessaging>(service::ChooseBackend());
  return *p;
}

void PushMessaging::Install(std::unique_ptr<PushMessaging> service) { InstalledPush() = std::move(service); }

PushMessaging::PushMessaging(service::Backend backend, std::string folder)
    : backend_(backend), folder_(folder.empty() ? Settings::dataDir() + "/push" : std::move(folder)) {
  const fs::path tokenFile = fs::path(folder_) / "token";
  std::ifstream in(tokenFile);
  std::getline(in, token_);
  // Covers a missing file as well as one cut short; getline has already removed the line break. If
  // the new token cannot be written, it still serves for this run.
  if (token_.size() != 32) {
    token_ = NewToken();
    if (!WriteWhole(tokenFile, token_ + "\n")) Log::Warning("The push registration could not be kept in " + folder_ + ".");
  }
  if (backend_ == service::Backend::Desktop) {
    std::error_code ec;
    fs::create_directories(fs::path(folder_) / "inbox", ec);
    hook_ = World::Get().AddHook(FramePhase::BeginFrame, 22, "push", [this] {
      // Called every frame, ahead of the one-second limit for the inbox: it keeps its own interval
      // and can take an answer in the frame after it arrives.
      PollService();
      if (lastPoll_ >= 0 && Time::unscaledTime >= lastPoll_ && Time::unscaledTime - lastPoll_ < 1.0f) return;
      lastPoll_ = Time::unscaledTime;
      PollInboxAway();
    });
  }
}

PushMessaging::~PushMessaging() {
  // The deferred calls and the hook capture `this`, so all are withdrawn here. An inbox read still
  // running owns its state; its messages are not taken and their files stay for the next start.
  if (fetch_ && !fetch_->IsDone()) fetch_->Abort();
  service::Deferred::Cancel(this);
  if (hook_) World::Get().RemoveHook(hook_);
}

Subscription PushMessaging::OnTokenReceived(std::function<void(const std::string&)> handler) {
  // The subscribed lambda holds the strong reference and the deferred call a weak one, so a
  // handler whose subscription is gone by then is not called.
  auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(handler));
  Subscription sub = token_event_.Subscribe([shared](const std::string& t) { (*shared)(t); });
  // Told once registered: at the next frame, as the SDK would.
  std::weak_ptr<std::function<void(const std::string&)>> weak = shared;
  service::Deferred::After(0, [this, weak] {
    if (auto h = weak.lock()) (*h)(token_);
  }, this);
  return sub;
}

Subscription PushMessaging::OnMessageReceived(std::function<void(const PushMessage&)> handler) {
  return message_event_.Subscribe(std::move(handler));
}

void PushMessaging::Deliver(const PushMessage& message) {
  service::Deferred::After(0, [this, message] { message_event_.Emit(message); }, this);
}

// What one read of the inbox found: the messages, in file-name order, and the
// files set aside. Touches only files, so it may run on a worker thread.
// A message's file is removed once the message is handed on, on the main
// thread, so that a read cut short by the app's end loses none.
struct PushMessaging::InboxRead {
  // messages[i] came from files[i]; TakeInbox relies on this pairing when it removes files, so add
  // to both together.
  std::vector<PushMessage> messages;
  std::vector<fs::path> files;  // the messages' files
  std::vector<std::string> setAside;
};

// Static and given the folder by value or reference, not the object, so it can run on a worker. A
// missing inbox gives an empty result.
PushMessaging::InboxRead PushMessaging::ReadInbox(const std::string& folder) {
  InboxRead read;
  std::error_code ec;
  const fs::path inbox = fs::path(folder) / "inbox";
  std::vector<fs::path> files;
  for (fs::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // A directory lists its files in no particular order; sorting by name fixes the order of
  // delivery.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    json doc = json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("from") || !doc["from"].is_string()) {
      read.setAside.push_back(f.filename().string());
      // The new extension is ".bad", so the next read passes the file over instead of reporting it
      // each time.
      fs::rename(f, f.string() + ".bad", ec);
      continue;
    }
    PushMessage m;
    m.from = doc["from"].get<std::string>();
    if (doc.contains("title") && doc["title"].is_string()) m.title = doc["title"].get<std::string>();
    if (doc.contains("body") && doc["body"].is_string()) m.body = doc["body"].get<std::string>();
    // Kept as JSON text whatever its type, so a plain string keeps its quotes.
    if (doc.contains("data")) m.data = doc["data"].dump();
    read.messages.push_back(std::move(m));
    read.files.push_back(f);
  }
  return read;
}

// Shared by the worker, which fills `read`, and the main thread, which looks at it only once `job`
// is done.
struct PushMessaging::InboxJob {
  std::shared_ptr<Workers::Job> job;
  InboxRead read;
};

void PushMessaging::TakeInbox(const InboxRead& read) {
  for (const std::string& name : read.setAside)
    Log::Warning("The push message " + name + " is not a message; set aside.");
  std::error_code ec;
  for (size_t i = 0; i < read.messages.size(); ++i) {
    Deliver(read.messages[i]);
    fs::remove(read.files[i], ec);
  }
}

void PushMessaging::PollInbox() { TakeInbox(ReadInbox(folder_)); }

void PushMessaging::PollInboxAway() {
  // One read at a time, and its files are removed before the next read starts; overlapping reads
  // would deliver a message twice. With polls at 0, 1 and 2 seconds, a file put there at 0.5 is
  // read at 1 and handed on at 2.
  if (inbox_) {
    if (!inbox_->job->IsDone()) return;
    TakeInbox(inbox_->read);
    inbox_.reset();
  }
  auto state = std::make_shared<InboxJob>();
  state->job = Workers::Start([state, folder = folder_] { state->read = ReadInbox(folder); });
  inbox_ = std::move(state);
}

// Drops a request to the previous address, so its answer is not taken for the new one, and resets
// the interval so that the next poll fetches at once. An empty address stops the fetching.
void PushMessaging::ListenAt(std::string pollUrl) {
  if (fetch_ && !fetch_->IsDone()) fetch_->Abort();
  fetch_.reset();
  pollUrl_ = std::move(pollUrl);
  lastFetch_ = -1;
  unreachable_ = false;
  if (backend_ != service::Backend::Desktop && !pollUrl_.empty())
    Log::Info("Push: the headless backend fetches nothing from " + pollUrl_ + ".");
}

void PushMessaging::PollService() {
  if (pollUrl_.empty()) return;
  if (fetch_) {
    if (!fetch_->IsDone()) return;
    // Moved out first: fetch_ is empty again for the next request, while `done` keeps the answer
    // alive for TakeAnswer.
    std::shared_ptr<WebRequest> done = std::move(fetch_);
    TakeAnswer(*done);
  }
  // The interval counts from the start of the last request, so after one that took longer than
  // kPollSeconds the next goes out in this same call.
  if (lastFetch_ >= 0 && Time::unscaledTime >= lastFetch_ && Time::unscaledTime - lastFetch_ < kPollSeconds) return;
  lastFetch_ = Time::unscaledTime;
  fetch_ = WebRequest::Get(pollUrl_);
  fetch_->SetRequestHeader("TOKEN", token_);  // never in the address, never logged
  // No new request starts while one is running, so without a limit a server that never answers
  // would stop the polling.
  fetch_->SetTimeoutSeconds(10);
  fetch_->SetMaxBodyBytes(1 << 20);
  fetch_->Send();
}

void PushMessaging::TakeAnswer(const WebRequest& answer) {
  // Counts every failure as an outage: an HTTP error or a body over the 1,048,576 bytes allowed,
  // as well as a lost connection.
  if (answer.result() != WebResult::Success) {
    // Said once per outage, not every two seconds.
    if (!unreachable_) Log::Warning("The push service at " + pollUrl_ + " cannot be reached: " + answer.error());
    unreachable_ = true;
    return;
  }
  if (unreachable_) Log::Info("The push service at " + pollUrl_ + " answers again.");
  unreachable_ = false;
  const json doc = json::parse(answer.text(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("messages") || !doc["messages"].is_array()) {
    Log::Warning("The push service at " + pollUrl_ + " answered something that is not a list of messages.");
    return;
  }
  for (const json& m : doc["messages"]) {
    // Skips the one bad entry; the others in the list are still delivered.
    if (!m.is_object() || !m.contains("from") || !m["from"].is_string()) {
      Log::Warning("The push service sent a message without a sender; it is dropped.");
      continue;
    }
    PushMessage msg;
    msg.from = m["from"].get<std::string>();
    if (m.contains("title") && m["title"].is_string()) msg.title = m["title"].get<std::string>();
    if (m.contains("body") && m["body"].is_string()) msg.body = m["body"].get<std::string>();
    if (m.contains("data")) msg.data = m["data"].dump();
    Deliver(msg);
  }
}

}  // namespace lumo::notify
