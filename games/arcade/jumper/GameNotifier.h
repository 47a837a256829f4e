#pragma once
// The launcher of a game whose timing comes from the content server (the
// jumper). `NotifyGameAndPlay` (bound to the launcher's play button) sends
// `apiUrl` + "?game_code=" + `gameCode` + "&lumo=" + the player id; on success
// it logs "API response: " + the body and, with `Getdata`, stores record 1 as
// the float "starttimejumper" and record 2 as "delaytimejumper"; then it
// loads `SceneNae`. On failure it logs "API request failed. Error: " + the
// error text and stays.
//
// The values come from outside: one that does not read as a number, or is
// negative, is stored as its default (0 and 1), with a log line. An answer
// too short to hold both records stores nothing and still opens the game,
// which then plays with the defaults.
#include <string>

#include "content/Records.h"
#include "engine/core/Object.h"

namespace lumo::arcade {

class GameNotifier : public Component {
 public:
  std::string apiUrl;          // the content server's "/App/Get.php" when empty
  std::string gameCode = "AppData-037";
  std::string SceneNae = "JumperGame";
  bool Getdata = true;
  std::string inputString = "1.0";
  float result = 0;
  content::DataList jsonDataList;
  float startt = 0, delayt = 1;
  bool busy = false;  // a request is out: a second tap sends nothing

  static constexpr float kStartDefault = 0, kDelayDefault = 1;
  // What a timing record stores: its number, or `fallback` when it is not a
  // usable number (logged, naming `key`).
  static float TimingValue(const std::string& text, const char* key, float fallback);

  void NotifyGameAndPlay();

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "GameNotifier"; }

 private:
  Task Notify();
};

void BuildJumperStart();  // "JumperStart": the launcher

}  // namespace lumo::arcade
