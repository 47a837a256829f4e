#pragma once
// Local notifications and push messages.
//
// LocalNotifications: channels, notifications scheduled on a channel at a
// local date and time (optionally repeating every day), their status, and
// cancelling all of the app's. The schedule is kept in the data folder as
// readable JSON ("notifications.json": id, channel, title, text, icons, fire
// time as local "YYYY-MM-DD HH:MM:SS", repeat), written after every change, so
// it survives restarts and a grown-up or a script can see what is pending.
//   Desktop   a scheduler of our own: while the app runs it fires what is due
//             through the desktop's notification service (libnotify, opened
//             when first needed; without it the notification goes to the log).
//             A reminder whose time passed while the app was not running is
//             not shown late: a daily one moves on to its next time.
//   Headless  the same schedule and file; a notification that fires is
//             recorded (delivered()) instead of shown.
// A repeating notification whose first time already lies in the past (a
// reminder at 17:30 scheduled at 20:00) first fires at the next occurrence,
// tomorrow 17:30, as phones do; a one-off one in the past fires at once.
// The clock is the system's local time unless a test sets one.
// Phone backends: the platform's notification manager (channel, schedule with
// a repeat interval, status, cancel all).
//
// PushMessaging: a registration token and incoming messages. The token is a
// secret of the device: never logged.
//   Desktop   a stand-in push service: the token is made once and kept in the
//             data folder ("push/token"); messages are delivered by dropping a
//             JSON file {"from": "...", "title": "...", "body": "...", "data":
//             {...}} into "push/inbox/" in the data folder (what a push server
//             would send), read within a second and removed; a file that is
//             not such a message is set aside as "*.bad" with a log line.
//             Given a push service's address (ListenAt), it also fetches the
//             messages waiting there for its token every kPollSeconds: a GET
//             with the token in the header "TOKEN" answered {"messages":
//             [{"from": ...}, ...]} (the content server's "/push/poll").
//   Headless  the same token; messages are delivered by Deliver().
// Phone backend: the push messaging SDK (token refresh, message received).
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/service/Service.h"

namespace lumo {
class WebRequest;
}

namespace lumo::notify {

enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id, name, description;
  Importance importance = Importance::Default;
};

enum class Repeat { None, Daily };

struct Notification {
  std::string title, text;
  std::string smallIcon, largeIcon;
  bool showTimestamp = false;
  std::tm fireTime{};  // local date and time (tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year)
  Repeat repeat = Repeat::None;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };
const char* ToString(NotificationStatus status);

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  Notification notification;
  std::time_t nextFire = 0;  // when it fires next (seconds since the epoch)
};

class LocalNotifications {
 public:
  static LocalNotifications& Get();
  static void Install(std::unique_ptr<LocalNotifications> service);
  virtual ~LocalNotifications();
  virtual service::Backend backend() const = 0;

  void RegisterChannel(const NotificationChannel& channel);
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  // Returns the new notification's id; -1 (logged) for a channel never registered.
  int SendNotification(const Notification& notification, const std::string& channelId);
  NotificationStatus CheckStatus(int id) const;
  void CancelAllNotifications();
  const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

  // Fires what is due now (the frame loop calls it about once a second).
  // A daily notification more than kLateSeconds overdue was missed while the
  // app was not running: it moves on to its next time without being shown.
  void Tick();
  static constexpr std::time_t kLateSeconds = 60;
  // The clock (tests): seconds since the epoch.
  void SetClock(std::function<std::time_t()> now) { now_ = std::move(now); }
  std::time_t Now() const { return now_ ? now_() : std::time(nullptr); }
  // The schedule file (in the data folder unless set). It is written on a
  // worker thread after each change; Flush waits for the writes handed in.
  const std::string& file() const { return file_; }
  void Flush() const;

 protected:
  // `file` empty: "<data folder>/notifications.json".
  explicit LocalNotifications(std::string file);
  virtual void Show(const ScheduledNotification& notification) = 0;

 private:
  void Load();
  void Save() const;  // hands the write to a worker
  std::time_t FirstFire(const Notification& n) const;
  std::string file_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::vector<int> delivered_;
  int nextId_ = 1;
  std::function<std::time_t()> now_;
  int hook_ = 0;
  float lastTick_ = -1;
  struct PendingWrites {
    std::atomic<int> count{0};
    std::atomic<bool> failed{false};
  };
  std::shared_ptr<PendingWrites> pendingWrites_ = std::make_shared<PendingWrites>();
};

class HeadlessNotifications final : public LocalNotifications {
 public:
  explicit HeadlessNotifications(std::string file = "") : LocalNotifications(std::move(file)) {}
  service::Backend backend() const override { return service::Backend::Headless; }
  const std::vector<ScheduledNotification>& delivered() const { return shown_; }

 protected:
  void Show(const ScheduledNotification& notification) override { shown_.push_back(notification); }

 private:
  std::vector<ScheduledNotification> shown_;
};

class DesktopNotifications final : public LocalNotifications {
 public:
  explicit DesktopNotifications(std::string file = "") : LocalNotifications(std::move(file)) {}
  service::Backend backend() const override { return service::Backend::Desktop; }

 protected:
  void Show(const ScheduledNotification& notification) override;
};

// --- push ------------------------------------------------------------------------------------

struct PushMessage {
  std::string from;
  std::string title, body;
  std::string data;  // the data record, as JSON text
};

class PushMessaging {
 public:
  static PushMessaging& Get();
  static void Install(std::unique_ptr<PushMessaging> service);
  // `inboxFolder` empty: "<data folder>/push"; `pollInbox`: the desktop backend.
  PushMessaging(service::Backend backend, std::string folder = "");
  ~PushMessaging();
  service::Backend backend() const { return backend_; }

  // The handler hears the token at the next frame, and again if it changes.
  [[nodiscard]] Subscription OnTokenReceived(std::function<void(const std::string& token)> handler);
  [[nodiscard]] Subscription OnMessageReceived(std::function<void(const PushMessage& message)> handler);
  const std::string& token() const { return token_; }
  // A message from the push service: handlers hear it on the main thread.
  void Deliver(const PushMessage& message);
  // Reads the inbox now. The desktop backend reads it every second on a
  // worker thread and hands what it found to the handlers at a later frame.
  void PollInbox();
  // Desktop: fetch from the push service at `pollUrl` (empty: stop).
  static constexpr float kPollSeconds = 2;
  void ListenAt(std::string pollUrl);
  const std::string& pollUrl() const { return pollUrl_; }
  const std::string& folder() const { return folder_; }

 private:
  service::Backend backend_;
  std::string folder_;
  std::string token_;
  Event<const std::string&> token_event_;
  Event<const PushMessage&> message_event_;
  int hook_ = 0;
  float lastPoll_ = -1;
  struct InboxRead;
  struct InboxJob;
  std::shared_ptr<InboxJob> inbox_;  // the read of the inbox under way
  static InboxRead ReadInbox(const std::string& folder);
  void PollInboxAway();
  void TakeInbox(const InboxRead& read);
  void PollService();
  void TakeAnswer(const WebRequest& answer);
  std::string pollUrl_;
  std::shared_ptr<WebRequest> fetch_;
  float lastFetch_ = -1;
  bool unreachable_ = false;
};

}  // namespace lumo::notify
