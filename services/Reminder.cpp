/*
 * Schedules the daily reminder from the remote settings and logs what the push service delivers.
 * Awake subscribes and starts a fetch; its completion runs ApplyRemoteSettings, which copies the
 * values into the fields and calls Schedule. Schedule reads only those fields, so they must be
 * filled first. The push receiver is independent of this path.
 */
#include "services/Reminder.h"

#include <ctime>

#include "content/Formats.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/notify/Notifications.h"

namespace lumo::services {

using notify::LocalNotifications;

void AndroidNotifications::Awake() {
  Ref<AndroidNotifications> self(this);
  // Subscribed before the fetch starts, so that a completion cannot be missed. The Ref keeps a
  // late answer from reaching a destroyed component.
  settings_ = RemoteSettings::Instance().FetchCompleted().Subscribe([self](const ConfigResponse& r) {
    if (self) self->ApplyRemoteSettings(r);
  });
  RemoteSettings::Instance().FetchConfigs();
}

// The response itself is ignored: values come from the settings store, and a missing key gives an
// empty text or hour and minute 0, which is midnight.
void AndroidNotifications::ApplyRemoteSettings(const ConfigResponse&) {
  const RemoteSettings& rs = RemoteSettings::Instance();
  Title = rs.GetString("Title", "");
  Message = rs.GetString("Message", "");
  NotifcationTimeHour = rs.GetInt("NotifcationTimeHour", 0);
  NotifcationTimeMinute = rs.GetInt("NotifcationTimeMinute ", 0);
  NotifcationTimeHourString = content::D2(NotifcationTimeHour);
  NotifcationTimeMinuteString = content::D2(NotifcationTimeMinute);
  Schedule();
}

void AndroidNotifications::Schedule() {
  LocalNotifications& service = LocalNotifications::Get();
  const std::time_t now = service.Now();
  std::tm today{};
  localtime_r(&now, &today);
  // tm_mon counts from 0 and tm_year from 1900, hence the additions: 5 March 2024 is logged as
  // 5-3-2024.
  Log::Info(std::to_string(today.tm_mday) + "-" + std::to_string(today.tm_mon + 1) + "-" +
            std::to_string(today.tm_year + 1900) + " " + NotifcationTimeHourString + ":" + NotifcationTimeMinuteString +
            ":00");
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%d-%m-%Y %H:%M:%S", &today);
  Log::Info(stamp);

  service.RegisterChannel({kChannelId, "Default Channel", "Generic Notifications", notify::Importance::High});
  notify::Notification n;
  n.title = Title;
  n.text = Message;
  n.smallIcon = "icon_1";
  n.largeIcon = "icon_2";
  n.showTimestamp = true;
  // Today's date is kept and only the time of day replaced.
  n.fireTime = today;
  n.fireTime.tm_hour = NotifcationTimeHour;
  n.fireTime.tm_min = NotifcationTimeMinute;
  n.fireTime.tm_sec = 0;
  n.repeat = notify::Repeat::Daily;
  scheduledId = service.SendNotification(n, kChannelId);
  if (service.CheckStatus(scheduledId) == notify::NotificationStatus::Scheduled) {
    service.CancelAllNotifications();
    scheduledId = service.SendNotification(n, kChannelId);
  }
}

void Pushnotification::Start() {
  notify::PushMessaging& push = notify::PushMessaging::Get();
  // The stand-in push service: the content server's, unless LUMO_PUSH_URL
  // names another ("off": none).
  std::string relay = Settings::Get("LUMO_PUSH_URL");
  if (relay.empty()) relay = content::ContentUrl("/push/poll");
  if (relay == "off") relay.clear();
  // Listening starts anew only when the address differs from the one in use.
  if (push.pollUrl() != relay) push.ListenAt(relay);
  token_ = push.OnTokenReceived([](const std::string&) { Log::Info("Received Registration Token"); });
  message_ = push.OnMessageReceived(
      [](const notify::PushMessage& m) { Log::Info("Received a new message from: " + m.from); });
}

}  // namespace lumo::services
