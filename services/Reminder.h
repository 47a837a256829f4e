#pragma once
// The daily reminder and the push receiver.
//
// AndroidNotifications, when its object is made, asks the remote settings for
// the reminder's "Title", "Message", "NotifcationTimeHour" and
// "NotifcationTimeMinute " (the key ends in one space) and, whatever the
// settings' origin, schedules one notification on "Lumo_channel_id" for today
// at that hour and minute, repeating every day. A reminder that is already
// scheduled is cancelled with all the app's notifications and scheduled once
// more, so each run leaves exactly one pending daily reminder.
// The schedule is kept in the data folder (engine/notify/Notifications.h).
//
// Pushnotification, when its object starts, listens to the push service: it
// logs that a registration token came (never the token) and the sender of
// each message. Messages have no other effect.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/remote/RemoteSettings.h"

namespace lumo::services {

class AndroidNotifications : public Component {
 public:
  std::string Title, Message;
  int NotifcationTimeHour = 0, NotifcationTimeMinute = 0;
  std::string NotifcationTimeHourString, NotifcationTimeMinuteString;
  // The id of the reminder this run scheduled (-1: none yet).
  int scheduledId = -1;

  static constexpr const char* kChannelId = "Lumo_channel_id";

  void Awake() override;
  void ApplyRemoteSettings(const ConfigResponse& response);
  void Schedule();

 private:
  Subscription settings_;
};

class Pushnotification : public Component {
 public:
  void Start() override;

 private:
  Subscription token_, message_;
};

}  // namespace lumo::services
