#pragma once
// The remote settings service: a JSON document of key -> value fetched over
// HTTP from the settings address, cached in the preference store for the next
// run. Components subscribe to FetchCompleted(), then call FetchConfigs(); every
// fetch ends in one completion event that tells which values are in force:
//   Remote (2)  fresh values fetched since launch,
//   Cached (1)  nothing fetched yet this run, values cached by an earlier run,
//   Default (0) nothing fetched and nothing cached: built-in defaults.
// Values are read by key with a default given at the read site.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace lumo {

class WebRequest;

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  long status = 0;  // HTTP status of the fetch, 0 without an answer
};

// The attribute records the app sends with a fetch (always empty here).
struct UserAttributes {};
struct AppAttributes {};

class RemoteSettings {
 public:
  static RemoteSettings& Instance();

  Event<const ConfigResponse&>& FetchCompleted() { return completed_; }
  void FetchConfigs(UserAttributes user = {}, AppAttributes app = {});

  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  bool GetBool(const std::string& key, bool def = false) const;
  bool HasKey(const std::string& key) const;
  ConfigOrigin origin() const { return origin_; }

  // Completes finished fetches; the engine calls it every frame.
  void Poll();
  int inFlight() const { return static_cast<int>(pending_.size()); }
  // Forgets this run's values (tests, a fresh launch in the driver).
  void Reset();

  static constexpr const char* kCacheKey = "RemoteSettings.cache";

 private:
  RemoteSettings() = default;
  bool Adopt(const std::string& json, bool cache);
  bool LoadCache();

  struct Value {
    enum Kind { String, Number, Bool } kind = String;
    std::string s;
    double n = 0;
    bool b = false;
  };
  std::map<std::string, Value, std::less<>> values_;
  ConfigOrigin origin_ = ConfigOrigin::Default;
  bool fetchedThisRun_ = false;
  std::vector<std::shared_ptr<WebRequest>> pending_;
  Event<const ConfigResponse&> completed_;
};

}  // namespace lumo
