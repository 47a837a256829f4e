/*
 * Keeps the finished games as one JSON array inside a single preference string. Recording reads
 * the whole array, appends, trims from the front and writes it back; reading turns the same array
 * into structs in the same order. Both go through one loader, so a damaged value counts as an
 * empty list for both, and the next recorded game replaces it.
 */
#include "shell/settings/PlayHistory.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::shell {

using nlohmann::json;

namespace {
json Stored() {
  if (!PlayerPrefs::HasKey(kPlayHistoryKey)) return json::array();
  // With exceptions turned off, broken text gives a discarded value, which is no array and so
  // takes the warning branch below.
  json j = json::parse(PlayerPrefs::GetString(kPlayHistoryKey, ""), nullptr, false);
  if (!j.is_array()) {
    Log::Warning("The play history is not readable; it starts again empty.");
    return json::array();
  }
  return j;
}
}  // namespace

void RecordPlayed(const PlayedGame& p) {
  json all = Stored();
  all.push_back({{"game", p.game}, {"played_on", p.played_on}, {"stars", p.stars}, {"ended_at", p.ended_at}});
  while (all.size() > kPlayHistoryCapacity) all.erase(all.begin());
  // Committed with the store's end-of-frame commit, which a kill never
  // leaves half done: no disk wait here, in the frame that ends the game.
  PlayerPrefs::SetString(kPlayHistoryKey, all.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::vector<PlayedGame> PlayHistory() {
  std::vector<PlayedGame> out;
  for (const json& e : Stored()) {
    if (!e.is_object()) continue;
    PlayedGame p;
    p.game = e.value("game", "");
    p.played_on = e.value("played_on", "");
    p.ended_at = e.value("ended_at", "");
    const auto s = e.find("stars");
    // A missing or non-integer count leaves the struct's default of -1.
    if (s != e.end() && s->is_number_integer()) p.stars = s->get<int>();
    out.push_back(std::move(p));
  }
  return out;
}

// "003" gives 3, while "029" and "12a" give 0. The limit of three characters keeps n at 999 or
// less.
int LetterNumber(const std::string& played_on) {
  if (played_on.empty() || played_on.size() > 3) return 0;
  int n = 0;
  for (char c : played_on) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 28 ? n : 0;
}

}  // namespace lumo::shell
