/*
 * Converts game configurations and finished-game records to JSON and sends such a record as a
 * report. SaveGameStatus puts the record in data0 but takes the report's student id from the
 * stored configuration, not from the status. UpdateGameConfig checks an incoming text before it
 * stores it and reloads the scene. GetConfig parses the preference anew on each call, so a stored
 * change counts from the next call on.
 */
#include "games/common/report/GameStatus.h"

#include <nlohmann/json.hpp>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "games/common/report/Report.h"

namespace lumo::games {

using ordered = nlohmann::ordered_json;

std::string GameConfig::ToJson() const {
  // Keeps insertion order, so the order of these assignments is the order in the text, which
  // UpdateGameConfig compares as text.
  ordered j;
  j["studentID"] = studentID;
  j["appearInterval"] = appearInterval;
  j["appearPeriod"] = appearPeriod;
  j["gameCode"] = gameCode;
  j["questionText"] = questionText;
  j["rightAnswers"] = rightAnswers;
  j["allAnswers"] = allAnswers;
  return j.dump();
}

bool GameConfig::FromJson(const std::string& text, GameConfig& out) {
  // With exceptions off, a syntax error gives a discarded value, which fails the object test
  // below.
  ordered j = ordered::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  // Filled apart from `out`, so a wrong type partway, such as a string for studentID, leaves the
  // caller's configuration untouched.
  GameConfig c;
  try {
    // Members the record does not hold keep their defaults.
    if (j.contains("studentID")) c.studentID = j["studentID"].get<int>();
    if (j.contains("appearInterval")) c.appearInterval = j["appearInterval"].get<int>();
    if (j.contains("appearPeriod")) c.appearPeriod = j["appearPeriod"].get<int>();
    if (j.contains("gameCode")) c.gameCode = j["gameCode"].get<std::string>();
    if (j.contains("questionText")) c.questionText = j["questionText"].get<std::string>();
    if (j.contains("rightAnswers")) c.rightAnswers = j["rightAnswers"].get<std::vector<std::string>>();
    if (j.contains("allAnswers")) c.allAnswers = j["allAnswers"].get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  out = std::move(c);
  return true;
}

std::string GameStatus::ToJson() const {
  ordered j;
  j["game_code"] = game_code;
  j["answers"] = answers;
  j["student_id"] = student_id;
  j["result"] = result;
  j["time_period"] = time_period;
  return j.dump();
}

std::string StatusUploader::DefaultConfigJson() { return GameConfig{}.ToJson(); }

GameConfig StatusUploader::GetConfig() {
  GameConfig config;
  if (!PlayerPrefs::HasKey(keys::GameConfig)) return config;
  // A failed parse leaves `config` at its defaults.
  if (!GameConfig::FromJson(PlayerPrefs::GetString(keys::GameConfig, ""), config))
    Log::Warning("The stored game configuration is not a configuration; using the default one.");
  return config;
}

void StatusUploader::SaveGameStatus(const GameStatus& status) {
  const std::string record = status.ToJson();
  Log::Info("Game status " + record);
  Report r;
  r.data[0] = record;
  r.student_id = std::to_string(GetConfig().studentID);
  r.played_on = PlayedOn(PlayedOnKind::Letter);
  SendReport(std::move(r));
}

void StatusUploader::UpdateGameConfig(const std::string& data) {
  const std::string stored =
      PlayerPrefs::HasKey(keys::GameConfig) ? PlayerPrefs::GetString(keys::GameConfig, "") : DefaultConfigJson();
  // Compares text, not values: the same settings with their members in another order count as a
  // change. With nothing stored, the default JSON is the one compared.
  if (stored == content::Trim(data)) return;
  // Only a configuration is stored: anything else would be read back as the defaults.
  GameConfig parsed;
  if (!GameConfig::FromJson(data, parsed)) {
    Log::Warning("The game configuration update is not a configuration; nothing is stored.");
    return;
  }
  PlayerPrefs::SetString(keys::GameConfig, data);
  SceneManager::ReloadActiveScene();
}

}  // namespace lumo::games
