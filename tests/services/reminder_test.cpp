// The daily reminder from the remote settings (served on loopback), kept in
// the data folder across restarts, and the push receiver.
#include <fstream>

#include "services/Reminder.h"
#include "tests/services/ServicesTestSupport.h"

namespace lumo::services {
namespace {

using notify::NotificationStatus;
using notify::Repeat;
using testing::At;
using testing::LoopbackServer;
using testing::ServicesTest;

// Serves a settings document on loopback and runs the reminder component against it. A test sets
// `now`, calls Serve() and then Start(), because the component fetches the settings and computes
// the first firing from the clock as soon as it runs.
class ReminderTest : public ServicesTest {
 protected:
  void Serve(const std::string& document, int status = 200) {
    // The document and status are captured by copy, as requests come in after Serve() has
    // returned.
    server_.http().Get("/App/RemoteSettings.json", [document, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(document, "application/json");
    });
    server_.Start();
    Settings::Override("LUMO_SETTINGS_URL", server_.url("/App/RemoteSettings.json"));
  }
  AndroidNotifications* Start() {
    auto* n = GameObject::Create("Notifications")->AddComponent<AndroidNotifications>();
    // The settings arrive over the network, so the id is set some frames later. Ids of scheduled
    // notifications are above 0, which makes 0 mean "not yet".
    EXPECT_TRUE(Until([n] { return n->scheduledId > 0; }));
    return n;
  }
  void TearDown() override {
    ServicesTest::TearDown();
    // Runs for every test, also for those that never called Serve(), so Stop() must accept a
    // server that was not started.
    server_.Stop();
  }
  LoopbackServer server_;
};

TEST_F(ReminderTest, ScheduledDailyAtTheSettingsTime) {
  // The keys are matched exactly, with their spelling and the blank at the end of the minute's
  // key. Tidying them here would leave the minute unread and the reminder at 07:00.
  Serve(R"({"Title": "عالم لومو", "Message": "هيا نلعب & نتعلم؟", "NotifcationTimeHour": 7, "NotifcationTimeMinute ": 5})");
  now = At(6, 0);
  AndroidNotifications* n = Start();
  EXPECT_EQ(n->NotifcationTimeHourString, "07");
  EXPECT_EQ(n->NotifcationTimeMinuteString, "05");
  // Two dates in two forms: the firing time has day and month without leading zeros, the current
  // time has them padded.
  EXPECT_TRUE(Log::Contains("4-1-2027 07:05:00"));
  EXPECT_TRUE(Log::Contains("04-01-2027 06:00:00"));
  ASSERT_EQ(notifications->scheduled().size(), 1u);
  const notify::ScheduledNotification& s = notifications->scheduled()[0];
  EXPECT_EQ(s.channel, "Lumo_channel_id");
  EXPECT_EQ(s.notification.title, "عالم لومو");
  EXPECT_EQ(s.notification.text, "هيا نلعب & نتعلم؟");
  EXPECT_EQ(s.notification.smallIcon, "icon_1");
  EXPECT_EQ(s.notification.largeIcon, "icon_2");
  EXPECT_EQ(s.notification.repeat, Repeat::Daily);
  EXPECT_EQ(s.nextFire, At(7, 5));
  ASSERT_EQ(notifications->channels().size(), 1u);
  EXPECT_EQ(notifications->channels()[0].name, "Default Channel");
  EXPECT_EQ(notifications->channels()[0].description, "Generic Notifications");
  EXPECT_EQ(notifications->channels()[0].importance, notify::Importance::High);
  EXPECT_EQ(notifications->CheckStatus(n->scheduledId), NotificationStatus::Scheduled);

  // It fires at 07:05 and again the next day.
  now = At(7, 4);
  notifications->Tick();
  EXPECT_TRUE(notifications->delivered().empty());
  // The due time itself counts as due: nothing at 07:04, delivery at 07:05. The reminder then
  // stays scheduled, with its next firing moved on by one day.
  now = At(7, 5);
  notifications->Tick();
  ASSERT_EQ(notifications->delivered().size(), 1u);
  EXPECT_EQ(notifications->scheduled()[0].nextFire, At(7, 5, 5));
  now = At(7, 5, 5);
  notifications->Tick();
  EXPECT_EQ(notifications->delivered().size(), 2u);
}

TEST_F(ReminderTest, APastTimeFirstFiresTomorrow) {
  Serve(R"({"Title": "t", "Message": "m", "NotifcationTimeHour": 18, "NotifcationTimeMinute ": 30})");
  now = At(20, 0);
  Start();
  ASSERT_EQ(notifications->scheduled().size(), 1u);
  // 18:30 is an hour and a half gone at 20:00, so the first firing is on the 5th. The tick below
  // confirms that the missed time is not made up for.
  EXPECT_EQ(notifications->scheduled()[0].nextFire, At(18, 30, 5));
  notifications->Tick();
  EXPECT_TRUE(notifications->delivered().empty());
}

TEST_F(ReminderTest, KeptAcrossRestartsAndOnlyOnePending) {
  Serve(R"({"Title": "تذكير", "Message": "حان وقت اللعب", "NotifcationTimeHour": 17, "NotifcationTimeMinute ": 30})");
  now = At(9, 0);
  Start();
  // Readable in the data folder.
  notifications->Flush();
  // Read after Flush(), which puts the schedule on disk. The checks compare literal text, so they
  // also fix the layout: a blank after each colon, Arabic letters unescaped and times written as
  // date and time.
  std::ifstream in(notifications->file());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"title\": \"تذكير\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"text\": \"حان وقت اللعب\""), std::string::npos);
  EXPECT_NE(text.find("\"fire_time\": \"2027-01-04 17:30:00\""), std::string::npos);
  EXPECT_NE(text.find("\"repeat\": \"daily\""), std::string::npos);

  // The app starts again the next day: the reminder is still there, and
  // scheduling it again leaves one.
  World::Get().Reset();
  now = At(9, 0, 5);
  // Replaces the service with a new one that reads the same file, and points `notifications` at
  // it; pointers to the old service must not be used from here on.
  InstallNotifications();
  ASSERT_EQ(notifications->scheduled().size(), 1u);
  EXPECT_EQ(notifications->scheduled()[0].notification.title, "تذكير");
  // The firing of the 4th at 17:30 passed while the app was not running. It is dropped, not
  // delivered late, and the next one is 17:30 on the 5th, still ahead at 09:00.
  notifications->Tick();
  EXPECT_TRUE(notifications->delivered().empty());
  EXPECT_EQ(notifications->scheduled()[0].nextFire, At(17, 30, 5));  // yesterday's moved on
  // Two more components each schedule the reminder, on top of the one loaded from the file. Each
  // has to replace its predecessor, or the user would get the same reminder several times a day.
  Start();
  Start();
  EXPECT_EQ(notifications->scheduled().size(), 1u);
}

TEST_F(ReminderTest, WithoutSettingsAnEmptyReminderAtMidnight) {
  Serve("", 500);
  now = At(20, 0);
  // Start() succeeds even though the server answers 500: the reminder is scheduled with hour and
  // minute 0 and an empty title. Midnight of the 4th is already past at 20:00, hence the 5th.
  AndroidNotifications* n = Start();
  EXPECT_EQ(n->NotifcationTimeHourString, "00");
  ASSERT_EQ(notifications->scheduled().size(), 1u);
  EXPECT_EQ(notifications->scheduled()[0].notification.title, "");
  EXPECT_EQ(notifications->scheduled()[0].nextFire, At(0, 0, 5));
}

TEST_F(ReminderTest, AScheduleThatCannotBeReadStartsEmpty) {
  {
    // The inner block closes the stream, so the text is on disk before the new service reads it.
    // The list and the outer object are left open, which makes the whole file invalid JSON.
    std::ofstream out(tmp() / "notifications.json");
    out << "{\"scheduled\": [{\"id\": 1, \"fire_time\": \"soon\"}";
  }
  InstallNotifications();
  EXPECT_TRUE(notifications->scheduled().empty());
  EXPECT_TRUE(Log::Contains("is not readable; it starts empty."));
  // No channel of this name was registered, so nothing is scheduled and the result is -1, outside
  // the range of real ids.
  EXPECT_EQ(notifications->SendNotification({}, "nowhere"), -1);
}

// --- push --------------------------------------------------------------------------------------------

TEST_F(ReminderTest, PushTokenIsNeverLoggedAndMessagesAre) {
  auto push = std::make_unique<notify::PushMessaging>(service::Backend::Desktop, (tmp() / "push").string());
  notify::PushMessaging* p = push.get();
  notify::PushMessaging::Install(std::move(push));
  GameObject::Create("Push")->AddComponent<Pushnotification>();
  ASSERT_TRUE(Until([] { return Log::Contains("Received Registration Token"); }));
  // Has to hold before the search below: an empty token would be found in every line and fail the
  // test for the wrong reason.
  ASSERT_EQ(p->token().size(), 32u);
  for (const LogLine& l : Log::Lines()) EXPECT_EQ(l.text.find(p->token()), std::string::npos) << l.text;

  // A message dropped in the inbox, and one that is not a message.
  {
    // An ofstream creates no folders, so the inbox must already have been made by the push
    // service. Each temporary stream is closed at the end of its statement.
    std::ofstream(tmp() / "push/inbox/1.json") << R"({"from": "lumo-operator", "title": "مرحبا", "data": {"a": 1}})";
    std::ofstream(tmp() / "push/inbox/2.json") << "not json";
  }
  ASSERT_TRUE(Until([] { return Log::Contains("Received a new message from: lumo-operator"); }));
  // A message that was read is deleted; one that cannot be parsed is renamed with ".bad", which
  // keeps it for inspection but out of the next look at the inbox.
  EXPECT_FALSE(std::filesystem::exists(tmp() / "push/inbox/1.json"));
  EXPECT_TRUE(std::filesystem::exists(tmp() / "push/inbox/2.json.bad"));
  EXPECT_TRUE(Log::Contains("The push message 2.json is not a message; set aside."));

  // The same token after a restart.
  const std::string token = p->token();
  // A second object on the same folder stands for the restart. It has another backend, so the
  // equal token can only come from the folder.
  notify::PushMessaging again(service::Backend::Headless, (tmp() / "push").string());
  EXPECT_EQ(again.token(), token);
}

}  // namespace
}  // namespace lumo::services

namespace lumo::services {
namespace {

// The desktop scheduler shows what is due through the desktop's notification
// service, or, with none (a virtual display has none), writes it to the log.
using DesktopReminderTest = testing::ServicesTest;

TEST_F(DesktopReminderTest, TheDesktopShowsWhatIsDue) {
  auto desktop = std::make_unique<notify::DesktopNotifications>((tmp() / "desktop.json").string());
  desktop->SetClock([this] { return now; });
  notify::DesktopNotifications* d = desktop.get();
  // Install() takes over the ownership; `d` stays usable as long as this service is the installed
  // one.
  notify::LocalNotifications::Install(std::move(desktop));
  d->RegisterChannel({"Lumo_channel_id", "Default Channel", "Generic Notifications", notify::Importance::High});
  notify::Notification n;
  n.title = "عالم لومو";
  n.text = "حان وقت اللعب";
  // Cleared first, so the month stays 0, which is January. The result is 20:01 on 4 January 2027,
  // one minute after the fixture's clock.
  n.fireTime = {};
  n.fireTime.tm_year = 127;
  n.fireTime.tm_mday = 4;
  n.fireTime.tm_hour = 20;
  n.fireTime.tm_min = 1;
  n.repeat = notify::Repeat::Daily;
  const int id = d->SendNotification(n, "Lumo_channel_id");
  ASSERT_GT(id, 0);
  EXPECT_FALSE(Log::Contains("Notification " + std::to_string(id)));
  now = testing::At(20, 1);
  // The scheduler compares with `now`, which stands still while the frames run. They are needed
  // only so that the frame loop gets to its next check.
  RunFor(1.5f);  // the frame loop's scheduler, about once a second
  EXPECT_TRUE(Log::Contains("Notification " + std::to_string(id) + " shown on the desktop: عالم لومو") ||
              Log::Contains("Notification " + std::to_string(id) + ": عالم لومو - حان وقت اللعب"));
  EXPECT_EQ(d->scheduled()[0].nextFire, testing::At(20, 1, 5));
}

}  // namespace
}  // namespace lumo::services
