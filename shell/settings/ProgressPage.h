#pragma once
// The grown-ups' progress page (behind the parental gate, in the settings):
// this installation's progress from its own play history (PlayHistory.h),
// so it shows the same offline and with the server down. A row of tabs
// chooses the games the grid counts: "كل الألعاب" (the first, on the right)
// or one letter game played, by its title (GameTitles.h), the latest played
// first; past kTabsShown an orange "المزيد" tab pages through the rest. The
// grid: the 28 letters, each with the best stars (top row) and the latest
// (bottom row) of the chosen games played on it, or a dimmed tile for a
// letter not played yet in them, and a legend that names the games counted
// (also when the chosen tab is paged away); then the last games played (of
// all games), each by its title,
// its letter and the day it ended in Arabic words. Drawn again from the
// history each time it opens; the choice holds while its game is in the
// history.
#include <string>

#include "engine/core/Object.h"

namespace lumo::shell {

class ProgressPage : public Component {
 public:
  static constexpr int kTabsShown = 6;
  Ref<GameObject> content;  // rebuilt by Refresh
  // Draws the page from the history now (the settings call it on opening).
  void Refresh();
  // Counts only `scene` in the grid ("" for every game) and draws again.
  void Choose(const std::string& scene);
  const std::string& chosen() const { return chosen_; }

 private:
  std::string chosen_;  // "" for every game
  int tabsFrom_ = 0;    // the first game tab shown, when they are more than fit
  std::string typeName() const override { return "ProgressPage"; }
};

// The page as a popup named "ChildProgress" under `parent` (hidden); its
// panel holds a ProgressPage.
GameObject* MakeProgressPage(Transform* parent);

}  // namespace lumo::shell
