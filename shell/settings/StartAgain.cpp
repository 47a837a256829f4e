/*
 * Decides from a key's name and stored type whether it is progress, then deletes the matching keys
 * and saves.
 */
#include "shell/settings/StartAgain.h"

#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::shell {

bool IsProgressKey(const std::string& key) {
  for (const char* k : {keys::SnakeGameBestScore, keys::GoodScoreJumperGame, keys::LinkLettre, keys::LettreHeader,
                        keys::LettreInt, keys::Rest})
    if (key == k) return true;
  // A done mark: a whole number under an address.
  if (key.find('/') == std::string::npos) return false;
  // The stored type decides here: a key with a slash that holds a string stays, and so does every
  // such key when there is no store.
  PrefStore* store = PlayerPrefs::Store();
  std::optional<PrefValue> v = store ? store->Find(key) : std::nullopt;
  return v && v->type == PrefValue::Type::Int;
}

int ClearProgress() {
  PrefStore* store = PlayerPrefs::Store();
  if (!store) return 0;
  int cleared = 0;
  for (const std::string& key : store->Keys())
    if (IsProgressKey(key)) {
      PlayerPrefs::DeleteKey(key);
      ++cleared;
    }
  // Saves once after the loop, so all deletions go out together.
  PlayerPrefs::Save();
  Log::Info("Start again: " + std::to_string(cleared) + " progress keys cleared");
  return cleared;
}

}  // namespace lumo::shell
