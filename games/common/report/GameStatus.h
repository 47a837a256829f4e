#pragma once
// Game status records sent as a report: the record as JSON in "data0", the
// student id of the game configuration in "student_id". Two senders share one
// core: DBManager (the fishing game's twin records) and DBManagerMole (the
// mole game's). The game configuration is JSON under the preference
// "GameConfig"; an update from outside replaces it and restarts the scene.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace lumo::games {

// The game configuration, stored as JSON with the fields in this order.
struct GameConfig {
  int studentID = 0;
  int appearInterval = 2;  // seconds between two spawns
  int appearPeriod = 2;    // seconds a spawned object stays
  std::string gameCode = "undefined";
  std::string questionText = "هيا ساعدني";
  std::vector<std::string> rightAnswers = {"م", "مـ", "ـمـ", "ـم"};
  std::vector<std::string> allAnswers = {"م", "ش", "ء", "ـم", "ف", "مـ", "ي", "ـم", "ئ", "مـ", "ص", "ـم", "م"};

  std::string ToJson() const;
  // False (out untouched) when `text` is not a configuration.
  static bool FromJson(const std::string& text, GameConfig& out);
};
struct GameConfigMole : GameConfig {};

// One finished game, sent as JSON with the fields in this order.
struct GameStatus {
  std::string game_code;
  std::vector<std::string> answers;
  int student_id = 0;
  int result = 0;       // right answers
  int time_period = 0;  // whole seconds of play
  std::string ToJson() const;
};
struct GameStatusmole : GameStatus {};

class StatusUploader : public Component {
 public:
  // The stored configuration, or the default one.
  static GameConfig GetConfig();
  static std::string DefaultConfigJson();

  // Logs the record and sends it with the configuration's student id.
  void SaveGameStatus(const GameStatus& status);
  // Stores `data` and restarts the scene when it differs from the stored
  // configuration (surrounding white space does not count).
  void UpdateGameConfig(const std::string& data);
};

// One instance each, kept across scene loads; a second one removes itself.
template <class Self>
class StatusUploaderMember : public StatusUploader {
 public:
  static inline Ref<Self> Instance;
  void Awake() override {
    if (Instance && Instance.get() != this) {
      Destroy(gameObject());
      return;
    }
    Instance = static_cast<Self*>(this);
    DontDestroyOnLoad(gameObject());
  }
};

class DBManager final : public StatusUploaderMember<DBManager> {
 public:
  std::string typeName() const override { return "DBManager"; }
};
class DBManagerMole final : public StatusUploaderMember<DBManagerMole> {
 public:
  void SaveGameStatus(const GameStatusmole& status) { StatusUploader::SaveGameStatus(status); }
  std::string typeName() const override { return "DBManagerMole"; }
};

}  // namespace lumo::games
