#pragma once
// The game-start menus of the game menu scenes: the title the loader stored,
// the busy overlay, the pause on focus loss and the page exchange.
#include <string>

#include "engine/core/Object.h"

namespace lumo {
class Text;
}  // namespace lumo

namespace lumo::shell {

// What distinguishes the five game-start menus.
struct GameStartMenuRow {
  const char* name;
  bool hasRequest;          // the page exchange
  const char* pagePath;     // "/home" or "/game/3"
  const char* cutStart;
  const char* cutEnd;
  bool cleanQuotes;         // replace double quotes by spaces and trim the cut
  bool showBody;            // show the whole page on `outputext`
  float focusMusicVolume;   // music volume when focus comes back
};

class GameStartMenu : public Component {
 public:
  explicit GameStartMenu(const GameStartMenuRow& row) : row_(row) {}
  Ref<GameObject> Loading;  // busy overlay
  Ref<Text> Question;       // the game's title
  Ref<Text> outputext;
  std::string data;
  std::string studentID;

  void Start() override;
  void GetDate();
  void StartGame();
  void OnApplicationFocus(bool hasFocus) override;
  void Request();
  Task Exchange();
  std::string typeName() const override { return row_.name; }
  const GameStartMenuRow& row() const { return row_; }

 private:
  const GameStartMenuRow& row_;
};

extern const GameStartMenuRow kMainMenuScx, kMenuuscript, kMenuscript, kMenuscriptFrogGame, kMenuscriptSpider;

class MainMenuScx final : public GameStartMenu {
 public:
  MainMenuScx() : GameStartMenu(kMainMenuScx) {}
};
class menuuscript final : public GameStartMenu {
 public:
  menuuscript() : GameStartMenu(kMenuuscript) {}
};
class menuscript final : public GameStartMenu {
 public:
  menuscript() : GameStartMenu(kMenuscript) {}
};
class menuscriptFrogGame final : public GameStartMenu {
 public:
  menuscriptFrogGame() : GameStartMenu(kMenuscriptFrogGame) {}
};
class menuscriptSpider final : public GameStartMenu {
 public:
  menuscriptSpider() : GameStartMenu(kMenuscriptSpider) {}
};

}  // namespace lumo::shell
