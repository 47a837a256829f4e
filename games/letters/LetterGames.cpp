#include "games/letters/LetterGames.h"

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "games/letters/Catalogue.h"
#include "games/letters/page/LetterPageEntry.h"
#include "games/letters/report/Outbox.h"
#include "games/letters/report/Report.h"
#include "shell/common/Widgets.h"
#include "shell/letters/LetterPageGames.h"
#include "shell/navigation/Navigation.h"

namespace lumo::letters {

namespace {

// How long after the first scene of a run the kept reports go: the splash's
// own queries go first.
constexpr float kKeptReportsDelay = 3.0f;

void SendKeptReportsAtStart() {
  static Subscription firstLoad;
  static bool sent = false;
  sent = false;
  firstLoad = SceneManager::sceneLoaded().Subscribe([](const Scene&, LoadSceneMode) {
    if (sent) return;
    sent = true;
    if (!ReportOutbox::Current().empty()) ReportSender::Get().SendKeptAfter(kKeptReportsDelay);
  });
}

// Most result panels leave to "MainMenu": back to the letter page the game was opened from.
void BuildMainMenuHop() {
  shell::ui::MakeCamera(Color::Hex(0xBDEBFF));
  GameObject::Create("MainMenu")->AddComponent<shell::LoadScene>()->target = "MainScene";
}

}  // namespace

void RegisterScenes() {
  for (const LetterGame& game : LetterGames()) {
    SceneManager::Register(game.scene, game.build);
    const LetterGame* g = &game;
    shell::RegisterLetterPageGame({game.scene, game.icon, game.label, game.place,
                                   [g](Transform* canvas, GameObject* button) {
                                     return BuildLetterPageEntry(*g, canvas, button);
                                   }});
  }
  SceneManager::Register("MainMenu", [] { BuildMainMenuHop(); });
  SendKeptReportsAtStart();
}

}  // namespace lumo::letters
