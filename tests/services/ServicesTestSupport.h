#pragma once
// Set-up shared by the services' tests: the shell's clean world and loopback
// server, plus fresh headless services for every test (a fixed clock at
// 20:00 UTC on 4 January 2027 for the notifications, the schedule and the
// push folder under the test's own folder).
#include <cstdlib>
#include <ctime>

#include "engine/ads/Ads.h"
#include "engine/notify/Notifications.h"
#include "engine/service/Service.h"
#include "engine/share/Share.h"
#include "engine/store/Store.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/common/FramesUntil.h"

namespace lumo::services::testing {

using shell::testing::LoopbackServer;

// 2027-01-04 HH:MM:00 UTC.
inline std::time_t At(int hour, int minute, int day = 4) {
  std::tm tm{};
  tm.tm_year = 127;
  tm.tm_mon = 0;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return timegm(&tm);
}

class ServicesTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    Settings::Override("LUMO_DATA_DIR", tmp().string());
    Settings::Override("LUMO_SERVICES", "headless");
    Settings::Override("LUMO_PUSH_URL", "off");  // no push service unless a test starts one
    service::Deferred::Clear();
    auto net = std::make_unique<ads::HeadlessAdNetwork>();
    network = net.get();
    ads::AdNetwork::Install(std::move(net));
    InstallNotifications();
    notify::PushMessaging::Install(nullptr);
    auto sheet = std::make_unique<share::HeadlessShareSheet>();
    this->sheet = sheet.get();
    share::ShareSheet::Install(std::move(sheet));
    share::SystemApps::Clear();
    store::InstallOpener();
    store::Clear();
  }
  void TearDown() override {
    ShellTest::TearDown();
    service::Deferred::Clear();
    ads::AdNetwork::Install(nullptr);
    notify::LocalNotifications::Install(nullptr);
    notify::PushMessaging::Install(nullptr);
    share::ShareSheet::Install(nullptr);
  }
  // A fresh notification service on the same file: the app started again.
  void InstallNotifications() {
    notify::LocalNotifications::Install(nullptr);
    auto n = std::make_unique<notify::HeadlessNotifications>();
    n->SetClock([this] { return now; });
    notifications = n.get();
    notify::LocalNotifications::Install(std::move(n));
  }
  // Frames (real time for the network) until `done` holds.
  static bool Until(const std::function<bool()>& done, float seconds = 10) {
    return test::FramesUntil(done, 0, seconds);
  }
  static int Count(const std::string& text) {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text == text;
    return n;
  }
  static bool Logged(LogLevel level, const std::string& text) {
    for (const LogLine& l : Log::Lines())
      if (l.level == level && l.text == text) return true;
    return false;
  }

  ads::HeadlessAdNetwork* network = nullptr;
  notify::HeadlessNotifications* notifications = nullptr;
  share::HeadlessShareSheet* sheet = nullptr;
  std::time_t now = At(20, 0);
};

}  // namespace lumo::services::testing
