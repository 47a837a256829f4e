/*
 * Downloads a JSON object of settings and answers typed lookups from it. FetchConfigs only starts
 * a request; Poll has to be called repeatedly to pick up finished ones, adopt their text and tell
 * listeners. An adopted answer is also stored as raw text in PlayerPrefs, and Poll falls back to
 * that copy when a fetch fails before any has succeeded. The getters convert between kinds where
 * they can and otherwise return the caller's default.
 */
#include "engine/remote/RemoteSettings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"

namespace lumo {

using nlohmann::json;

// Never deleted, so it stays usable while other static objects are destroyed at exit.
RemoteSettings& RemoteSettings::Instance() {
  static RemoteSettings* s = new RemoteSettings();
  return *s;
}

void RemoteSettings::FetchConfigs(UserAttributes, AppAttributes) {
  auto req = WebRequest::Get(Settings::remoteSettingsUrl());
  req->SetTimeoutSeconds(30);
  req->Send();
  pending_.push_back(std::move(req));
}

// Replaces the whole set or nothing: values are built in next and moved over at the end, so text
// that does not parse leaves the current ones alone. Keys missing from the new object disappear.
// LoadCache passes false, as its text comes from the cache already.
bool RemoteSettings::Adopt(const std::string& text, bool cache) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  std::map<std::string, Value, std::less<>> next;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    Value v;
    if (it->is_boolean()) {
      v.kind = Value::Bool;
      v.b = it->get<bool>();
    } else if (it->is_number()) {
      v.kind = Value::Number;
      v.n = it->get<double>();
    } else if (it->is_string()) {
      v.kind = Value::String;
      v.s = it->get<std::string>();
    } else {
      continue;  // nested values are not settings
    }
    next[it.key()] = std::move(v);
  }
  values_ = std::move(next);
  if (cache) PlayerPrefs::SetString(kCacheKey, text);
  return true;
}

bool RemoteSettings::LoadCache() {
  if (!PlayerPrefs::HasKey(kCacheKey)) return false;
  return Adopt(PlayerPrefs::GetString(kCacheKey), false);
}

void RemoteSettings::Poll() {
  if (pending_.empty()) return;
  // Finished requests leave pending_ before any listener runs, so a listener may call FetchConfigs
  // or Reset without upsetting either loop.
  std::vector<std::shared_ptr<WebRequest>> finished;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if ((*it)->IsDone()) {
      finished.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& req : finished) {
    ConfigResponse r;
    r.status = req->responseCode();
    bool fresh = false;
    if (req->result() == WebResult::Success) {
      fresh = Adopt(req->text(), true);
      if (!fresh) Log::Warning("Remote settings: the answer is not a JSON object; keeping the values in force.");
    } else {
      Log::Warning("Remote settings: fetch failed: " + req->error());
    }
    // Once a fetch has succeeded, a later failure changes neither values nor origin. Until then,
    // each failure tries the cache again and, without a usable one, clears the values.
    if (fresh) {
      fetchedThisRun_ = true;
      origin_ = ConfigOrigin::Remote;
    } else if (!fetchedThisRun_) {
      origin_ = LoadCache() ? ConfigOrigin::Cached : ConfigOrigin::Default;
      if (origin_ == ConfigOrigin::Default) values_.clear();
    }
    r.requestOrigin = origin_;
    completed_.Emit(r);
  }
}

void RemoteSettings::Reset() {
  values_.clear();
  origin_ = ConfigOrigin::Default;
  fetchedThisRun_ = false;
  // Requests dropped here are no longer polled, so a late answer cannot bring values back. The
  // cached text in PlayerPrefs stays.
  pending_.clear();
}

bool RemoteSettings::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

std::string RemoteSettings::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Value& v = it->second;
  switch (v.kind) {
    case Value::String: return v.s;
    case Value::Bool: return v.b ? "true" : "false";
    case Value::Number: {
      // Whole numbers print without a fraction, 3.0 as "3", while 0.5 goes through the JSON
      // writer. The bound keeps the cast within long long.
      if (std::floor(v.n) == v.n && std::fabs(v.n) < 1e15) return std::to_string(static_cast<long long>(v.n));
      return json(v.n).dump();
    }
  }
  return def;
}

int RemoteSettings::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Value& v = it->second;
  if (v.kind == Value::Number) {
    // A number an int cannot hold reads as missing, as an out-of-range text does.
    if (!(v.n >= static_cast<double>(std::numeric_limits<int>::min()) &&
          v.n <= static_cast<double>(std::numeric_limits<int>::max())))
      return def;
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(v.n);
  }
  if (v.kind == Value::Bool) return v.b ? 1 : 0;
  try {
    std::size_t used = 0;
    int n = std::stoi(v.s, &used);
    // stoi stops at the first character it cannot use. For "12px" it returns 12 with used at 2 of
    // 4, so the default is returned.
    return used == v.s.size() ? n : def;
  } catch (...) {
    return def;
  }
}

float RemoteSettings::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Value& v = it->second;
  if (v.kind == Value::Number) return static_cast<float>(v.n);
  if (v.kind == Value::Bool) return v.b ? 1.0f : 0.0f;
  // The text must be a complete JSON number: "1.5" works, while "1.5x" and ".5" give the default.
  json parsed = json::parse(v.s, nullptr, false);
  return parsed.is_number() ? parsed.get<float>() : def;
}

bool RemoteSettings::GetBool(const std::string& key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const Value& v = it->second;
  if (v.kind == Value::Bool) return v.b;
  if (v.kind == Value::Number) return v.n != 0;
  // Only these spellings count; "TRUE" or "yes" falls through to the default.
  if (v.s == "true" || v.s == "True" || v.s == "1") return true;
  if (v.s == "false" || v.s == "False" || v.s == "0") return false;
  return def;
}

}  // namespace lumo
