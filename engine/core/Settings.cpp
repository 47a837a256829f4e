/*
 * Works out the app's server addresses and folders on each call, with no caching, so a changed
 * override or environment variable shows at the next call. The getters go through Settings::Get,
 * which looks in a process-wide override map before the environment and reports a missing value as
 * an empty string. Each getter then supplies its own fallback, and several of those lead back to
 * contentUrl(), so moving the content server moves them too.
 */
#include "engine/core/Settings.h"

#include <cstdlib>
#include <map>

#ifndef LUMO_DEFAULT_RESOURCE_DIR
#define LUMO_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace lumo {
namespace {

constexpr const char* kDefaultServer = "http://127.0.0.1:8765";

// The transparent std::less<> lets Get search with a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Overrides() {
  static std::map<std::string, std::string, std::less<>> m;
  return m;
}

std::string StripSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string Settings::Get(std::string_view variable) {
  auto it = Overrides().find(variable);
  // An override wins even when it is empty: it hides the environment variable, and the getters
  // then use their default.
  if (it != Overrides().end()) return it->second;
  const char* env = std::getenv(std::string(variable).c_str());
  return env ? std::string(env) : std::string();
}

void Settings::Override(std::string_view variable, std::string value) { Overrides()[std::string(variable)] = std::move(value); }
void Settings::ClearOverrides() { Overrides().clear(); }

std::string Settings::contentUrl() {
  std::string v = Get("LUMO_CONTENT_URL");
  return StripSlash(v.empty() ? kDefaultServer : v);
}

std::string Settings::reportingUrl() {
  std::string v = Get("LUMO_REPORTING_URL");
  return StripSlash(v.empty() ? contentUrl() : v);
}

std::string Settings::siteUrl() {
  std::string v = Get("LUMO_SITE_URL");
  return StripSlash(v.empty() ? contentUrl() : v);
}

std::string Settings::probeHost() {
  std::string v = Get("LUMO_PROBE_URL");
  if (!v.empty()) return v;
  // The content server's host and port, without the scheme.
  std::string c = contentUrl();
  auto p = c.find("://");
  return p == std::string::npos ? c : c.substr(p + 3);
}

std::string Settings::remoteSettingsUrl() {
  std::string v = Get("LUMO_SETTINGS_URL");
  return v.empty() ? contentUrl() + "/App/RemoteSettings.json" : v;
}

// Our variable, else the XDG base folder, else its usual place under $HOME.
static std::string UserFolder(std::string_view variable, const char* xdgVariable, const char* underHome) {
  std::string v = Settings::Get(variable);
  if (!v.empty()) return StripSlash(v);
  const char* xdg = std::getenv(xdgVariable);
  if (xdg && *xdg) return std::string(xdg) + "/lumo-world";
  // With HOME=/home/u and no XDG variable, the cache folder is /home/u/.cache/lumo-world. An empty
  // variable counts as unset.
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + underHome + "/lumo-world";
}

std::string Settings::dataDir() { return UserFolder("LUMO_DATA_DIR", "XDG_DATA_HOME", "/.local/share"); }

std::string Settings::cacheDir() { return UserFolder("LUMO_CACHE_DIR", "XDG_CACHE_HOME", "/.cache"); }

std::string Settings::resourceDir() {
  std::string v = Get("LUMO_RESOURCE_DIR");
  return StripSlash(v.empty() ? LUMO_DEFAULT_RESOURCE_DIR : v);
}

}  // namespace lumo
