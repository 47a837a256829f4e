#pragma once
// The main menu "MainMenuAndro" and the cut rule it shares with the game-start
// menus' page exchange.
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace lumo::shell {

// Cuts the text between `start` and `end` (the app's cut rule).
std::string getBetween(const std::string& source, const std::string& start, const std::string& end);

// Main menu "MainMenuAndro".
class MenuAndroScript : public Component {
 public:
  void Start() override;
  void GoToMyLettres();
  void GoToMyWords();
  void GoToMyStories();
  void GoToMyGames();
  void LoadSceneName(const std::string& Sne);
  void plubafterdelay(float Tm);
  void playplup();
  void Signout();
  void QuitGame();
  // The "Androidversion" rule on a platform description (1: version 9 or lower).
  static std::optional<int> AndroidVersionFlag(const std::string& description);
};

}  // namespace lumo::shell
