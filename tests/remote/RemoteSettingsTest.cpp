// Typed reads of the remote settings document: values come from outside, so a
// read that cannot hold the value gives the default at the read site.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/remote/RemoteSettings.h"

namespace lumo {
namespace {

// Adopts `doc` as the cached document: nothing listens at the settings
// address, so the fetch fails at once and the cache is read.
RemoteSettings& Cached(const std::string& doc) {
  Log::SetEchoToStderr(false);
  Settings::Override("LUMO_SETTINGS_URL", "http://127.0.0.1:1/App/RemoteSettings.json");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetString(RemoteSettings::kCacheKey, doc);
  RemoteSettings& rs = RemoteSettings::Instance();
  rs.Reset();
  bool completed = false;
  const Subscription done = rs.FetchCompleted().Subscribe([&](const ConfigResponse&) { completed = true; });
  rs.FetchConfigs();
  for (int i = 0; i < 200000 && !completed; ++i) {
    HttpClient::Instance().Poll();
    rs.Poll();
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(rs.origin(), ConfigOrigin::Cached);
  return rs;
}

TEST(RemoteSettingsTest, IntReadsOfValuesAnIntCannotHoldGiveTheDefault) {
  RemoteSettings& rs = Cached(
      R"({"ok": 42, "neg": -7, "big": 3000000000, "small": -3000000000, "huge": 1e300,)"
      R"( "text": "12", "bigText": "99999999999", "word": "x", "yes": true})");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"ok", 42}, {"neg", -7}, {"big", 5}, {"small", 5}, {"huge", 5},
               {"text", 12}, {"bigText", 5}, {"word", 5}, {"yes", 1}, {"missing", 5}};
  for (const Case& c : cases) EXPECT_EQ(rs.GetInt(c.key, 5), c.expected) << c.key;
}

}  // namespace
}  // namespace lumo
