#pragma once
// Where the app's servers and folders are. Each value comes from an
// environment variable, or from an override (the driver's command line), or
// from the default that points at the content server on loopback.
//
//   LUMO_CONTENT_URL    content server (queries, player id, media)   http://127.0.0.1:8765
//   LUMO_REPORTING_URL  reporting server (performance reports)       http://127.0.0.1:8765
//   LUMO_SITE_URL       web site (pages, letter videos)              http://127.0.0.1:8765
//   LUMO_PROBE_URL      connectivity probe host, bare host name      127.0.0.1:8765
//   LUMO_SETTINGS_URL   remote settings document                     <content>/App/RemoteSettings.json
//   LUMO_DATA_DIR       persistent data folder                       $XDG_DATA_HOME/lumo-world
//   LUMO_RESOURCE_DIR   built-in resources (clips, fonts, sprites)   the build's resources folder
//   LUMO_CACHE_DIR      things made once and kept (rasterised art)   $XDG_CACHE_HOME/lumo-world
#include <string>
#include <string_view>

namespace lumo {

struct Settings {
  static std::string contentUrl();
  static std::string reportingUrl();
  static std::string siteUrl();
  static std::string probeHost();
  static std::string remoteSettingsUrl();
  static std::string dataDir();
  static std::string resourceDir();
  // May be deleted at any time: everything in it can be made again.
  static std::string cacheDir();

  // Overrides win over the environment. Names are the variable names above.
  static void Override(std::string_view variable, std::string value);
  static void ClearOverrides();
  static std::string Get(std::string_view variable);
};

}  // namespace lumo
