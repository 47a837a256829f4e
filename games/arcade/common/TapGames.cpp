/*
 * Counts right and wrong taps, ends the game at the sixth and shows the stars earned. The manager
 * opens the panel, and the panel pulls the score from the manager when it is enabled, so OGM must
 * be linked before the first opening. The game clock keeps running until the stars appear, and
 * both ways out of the panel start it again.
 */
#include "games/arcade/common/TapGames.h"

#include "content/Formats.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "games/arcade/common/ArcadeScene.h"
#include "shell/common/Widgets.h"

namespace lumo::arcade {

using namespace shell::ui;

// --- the game manager ------------------------------------------------------------------

void TapGameManager::Awake() {
  Expose("updategoodscore", [this] { updategoodscore(); });
  Expose("updateBAdscore", [this] { updateBAdscore(); });
}

void TapGameManager::Start() {
  gameOver = false;
  Time::timeScale = 1;
}

void TapGameManager::updategoodscore() {
  ++goodscore;
  if (GoodText) GoodText->text = std::to_string(goodscore);
}

void TapGameManager::updateBAdscore() {
  ++badscore;
  if (BadText) BadText->text = std::to_string(badscore);
}

void TapGameManager::Update() {
  // Stays true on the frames after the sixth tap, so the activeSelf test keeps the panel from
  // being opened again.
  if (goodscore + badscore == kTaps) {
    gameOver = true;
    if (FinalPanel && !FinalPanel->activeSelf()) FinalPanel->SetActive(true);
  }
  // No longer written once the game is over, which leaves the final time on the bar.
  if (!gameOver && GlobalTimer) GlobalTimer->text = content::TimerText(Time::timeSinceLevelLoad());
}

// --- the star panel --------------------------------------------------------------------

int StarPanel::StarsFor(int rightTaps) {
  if (rightTaps >= 6) return 3;
  if (rightTaps >= 3) return 2;
  if (rightTaps >= 1) return 1;
  return 0;
}

void StarPanel::Awake() {
  Expose("reload", [this] { reload(); });
  Expose("showStart", [this] { showStart(); });
}

void StarPanel::OnEnable() {
  for (GameObject* s : {Star1.get(), Star2.get(), Star3.get()})
    if (s) s->SetActive(false);
  // Copied before the delayed showStart, which works from this copy.
  if (OGM) goodscore = OGM->goodscore;
  Invoke("showStart", 1.0f, [this] { showStart(); });
}

void StarPanel::showStart() {
  const int stars = StarsFor(goodscore);
  if (Star1) Star1->SetActive(stars >= 1);
  if (Star2) Star2->SetActive(stars >= 2);
  if (Star3) Star3->SetActive(stars >= 3);
  // Whoever leaves the panel must set timeScale back to 1, as reload and the Home button do.
  Time::timeScale = 0;
}

void StarPanel::reload() {
  Time::timeScale = 1;
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

GameObject* MakeStarPanelView(Transform* panels, const std::string& name, const std::string& title,
                              StarPanel& (*add)(GameObject&)) {
  GameObject* panel = nullptr;
  GameObject* root = MakePopup(name, panels, {1000, 700}, &panel, false);
  // The class is added while the panel is still hidden, so its star references are filled in
  // before the panel first opens.
  StarPanel& p = add(*root);
  MakeLabel("Title", panel->transform(), title, {kTop, {0, -110}, {860, 120}}, Style(68, colors::kInk, kTitleFont));
  MakePanelStars(panel, 40);
  p.Star1 = panel->transform()->Find("Star1")->gameObject();
  p.Star2 = panel->transform()->Find("Star2")->gameObject();
  p.Star3 = panel->transform()->Find("Star3")->gameObject();
  StarPanel* self = &p;
  // The button keeps a Ref and tests it, so a tap after the panel is gone does nothing.
  Ref<StarPanel> keep(self);
  MakeButton("Replay", panel->transform(), "ui/button_replay", {kBottom, {-130, 120}, {170, 170}}, [keep] {
    if (keep) keep->reload();
  });
  MakeButton("Home", panel->transform(), "ui/button_home", {kBottom, {130, 120}, {170, 170}}, [] {
    Time::timeScale = 1;
    SceneManager::LoadScene(kGamesSection);
  });
  return root;
}

// --- the letter walk -------------------------------------------------------------------

std::string WalkLetter(std::string_view list, int indx) {
  const std::vector<std::string> answers = content::SplitList(list, ",");
  // An index outside the list gives an empty letter: for "a, b", index 1 gives "b" and index 2
  // gives "".
  if (indx < 0 || indx >= static_cast<int>(answers.size())) return "";
  return content::Trim(answers[static_cast<std::size_t>(indx)]);
}

// Because short lists yield empty letters, an empty target matches any list of fewer than 24
// entries.
bool WalkReaches(std::string_view list, std::string_view target) {
  for (int i = 0; i < kWalkLength; ++i)
    if (WalkLetter(list, i) == target) return true;
  return false;
}

}  // namespace lumo::arcade
