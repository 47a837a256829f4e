// The remote-settings reader: a settings document (here the one cached by
// an earlier run, read when the fetch fails) is adopted or refused, and
// every key it holds reads back through every typed getter.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/remote/RemoteSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumo::Log::SetEchoToStderr(false);
  // Nothing listens there: every fetch fails at once and the cache is read.
  lumo::Settings::Override("LUMO_SETTINGS_URL", "http://127.0.0.1:1/App/RemoteSettings.json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lumo::PlayerPrefs::DeleteAll();
  lumo::PlayerPrefs::SetString(lumo::RemoteSettings::kCacheKey, text);
  lumo::RemoteSettings& rs = lumo::RemoteSettings::Instance();
  rs.Reset();
  bool completed = false;
  const lumo::Subscription done = rs.FetchCompleted().Subscribe([&](const lumo::ConfigResponse&) { completed = true; });
  rs.FetchConfigs();
  for (int i = 0; i < 100000 && !completed; ++i) {
    lumo::HttpClient::Instance().Poll();
    rs.Poll();
  }
  if (!completed) std::abort();
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  const bool adopted = rs.origin() == lumo::ConfigOrigin::Cached;
  if (adopted != (doc.is_object())) std::abort();
  if (adopted) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& key = it.key();
      (void)rs.GetString(key);
      (void)rs.GetInt(key, 7);
      (void)rs.GetFloat(key, 7.0f);
      (void)rs.GetBool(key, true);
      const bool scalar = it->is_string() || it->is_number() || it->is_boolean();
      if (rs.HasKey(key) != scalar) std::abort();
    }
  }
  return 0;
}
