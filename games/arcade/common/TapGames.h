#pragma once
// The two small tap-the-letter games with a fixed target, owl bubbles ("ب")
// and alien ships ("ض"), share three things:
//
// - the game manager (`owlgameManager`, `OvnigameManager`: one core): the
//   right and wrong tallies, the clock, and the end at six taps, when it
//   shows its star panel;
// - the star panel (`owlfinalpanel`, `LaserGameFinalPanel`: one core): each
//   time it is shown it hides its stars, copies the right taps and 1 s later
//   shows 0 to 3 stars (1-2 taps one, 3-5 two, 6 three) and stops the game
//   clock; `reload` plays again;
// - the letter walk: the objects take their letters in turn from a list
//   separated by ",", the spawner's `Indx` running 0 to 23 and wrapping, so
//   only the first 24 entries are ever used.
//
// Letters that are not tapped count neither way. They send no report.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class Text;
}

namespace lumo::arcade {

class TapGameManager : public Component {
 public:
  static constexpr int kTaps = 6;  // taps that end the game

  int goodscore = 0, badscore = 0;
  Ref<Text> GoodText, BadText, GlobalTimer;
  Ref<GameObject> FinalPanel;
  bool gameOver = false;

  void updategoodscore();
  void updateBAdscore();

  void Awake() override;
  void Start() override;
  void Update() override;
};

class owlgameManager final : public TapGameManager {
 public:
  std::string typeName() const override { return "owlgameManager"; }
};
class OvnigameManager final : public TapGameManager {
 public:
  std::string typeName() const override { return "OvnigameManager"; }
};

class StarPanel : public Component {
 public:
  Ref<GameObject> Star1, Star2, Star3;
  Ref<TapGameManager> OGM;
  int goodscore = 0;

  static int StarsFor(int rightTaps);  // 0 to 3
  void showStart();
  void reload();

  void Awake() override;
  void OnEnable() override;
};

class owlfinalpanel final : public StarPanel {
 public:
  std::string typeName() const override { return "owlfinalpanel"; }
};
class LaserGameFinalPanel final : public StarPanel {
 public:
  std::string typeName() const override { return "LaserGameFinalPanel"; }
};

// The letter walk of a spawner.
inline constexpr int kWalkLength = 24;
// The owl's list (42 entries; "ب" at every other place or so).
inline constexpr const char* kOwlLetters =
    "ا,ب,ب,ت,ث,ب,ج,ب,ح,ب,خ,ب,د,ب,ذ,ب,ر,ز,ب,س,ب,ش,ب,ص,ض,ب,ط,ظ,ب,ع,ب,غ,ب,ف,ب,ق,ب,ل,ب,م,ب,ن";
// The letter the walk hands out at `indx` (the entry trimmed; empty past the list's end).
std::string WalkLetter(std::string_view list, int indx);
// `indx` advanced: 23 wraps to 0.
inline int NextWalkIndex(int indx) { return indx + 1 >= kWalkLength ? 0 : indx + 1; }
// Whether `target` is among the entries the walk uses.
bool WalkReaches(std::string_view list, std::string_view target);

// Builds a star panel named `name` under `panels` (its "Panel" with a title,
// "Star1" to "Star3", "Replay" and "Home"), hidden, and gives it `panel`'s
// class `P`, linked to `manager`, which shows it at the end.
GameObject* MakeStarPanelView(Transform* panels, const std::string& name, const std::string& title,
                              StarPanel& (*add)(GameObject&));
template <class P>
P* MakeStarPanel(Transform* panels, const std::string& name, TapGameManager& manager, const std::string& title) {
  GameObject* root = MakeStarPanelView(panels, name, title, [](GameObject& go) -> StarPanel& { return *go.AddComponent<P>(); });
  auto* p = root->GetComponent<P>();
  p->OGM = &manager;
  manager.FinalPanel = root;
  return p;
}

}  // namespace lumo::arcade
