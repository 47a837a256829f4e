/*
 * Builds server addresses by joining strings. Server bases come from Settings, and the player id
 * and letter code from the preference store, on each call, so a changed value shows in the next
 * address built.
 */
#include "content/Query.h"

#include "content/Keys.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::content {

std::string QueryBase() { return Settings::contentUrl() + "/App/Get.php?game_code="; }
std::string GameQuery(std::string_view gameCode) { return QueryBase() + std::string(gameCode); }
// Joins with "&", so the url must already contain a "?", as QueryBase does.
std::string WithPlayer(std::string_view url) {
  return std::string(url) + "&lumo=" + PlayerPrefs::GetString(keys::PlayerIDLumd, "");
}
std::string PlayerQuery(std::string_view gameCode) { return WithPlayer(GameQuery(gameCode)); }
std::string LetterKeyed(std::string_view base) { return std::string(base) + PlayerPrefs::GetString(keys::LinkLettre, ""); }

std::string ContentUrl(std::string_view path) { return Settings::contentUrl() + std::string(path); }
std::string ReportingUrl(std::string_view path) { return Settings::reportingUrl() + std::string(path); }
std::string SiteUrl(std::string_view path) { return Settings::siteUrl() + std::string(path); }

}  // namespace lumo::content
