#pragma once
// The grown-ups' progress page (behind the parental gate, in the settings):
// this installation's progress from its own play history (PlayHistory.h),
// so it shows the same offline and with the server down. The 28 letters,
// each with the best stars (top row) and the latest (bottom row) of the
// games played on it, or a dimmed tile for a letter not played yet; then the
// last games played, each by its title (GameTitles.h), its letter and the day
// it ended in Arabic words. Drawn again from the history each time it opens.
#include "engine/core/Object.h"

namespace lumo::shell {

class ProgressPage : public Component {
 public:
  Ref<GameObject> content;  // rebuilt by Refresh
  // Draws the page from the history now (the settings call it on opening).
  void Refresh();
  std::string typeName() const override { return "ProgressPage"; }
};

// The page as a popup named "ChildProgress" under `parent` (hidden); its
// panel holds a ProgressPage.
GameObject* MakeProgressPage(Transform* parent);

}  // namespace lumo::shell
