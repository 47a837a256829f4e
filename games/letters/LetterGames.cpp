#include "games/letters/LetterGames.h"

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/letters/Catalogue.h"
#include "games/letters/page/LetterPageEntry.h"
#include "games/common/report/Outbox.h"
#include "games/common/report/Report.h"
#include "shell/common/Widgets.h"
#include "shell/settings/GameTitles.h"
#include "shell/letters/LetterPageGames.h"
#include "shell/navigation/Navigation.h"

namespace lumo::letters {

using games::RegisterGameScene;
using games::ReportOutbox;
using games::ReportSender;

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

// Where the scene being played was opened from: the scene before it, kept
// while it loads itself again (play again) and past the hops that only pass
// through on the way to another scene.
struct Opened {
  std::string scene, from;
};
Opened& Playing() {
  static Opened opened;
  return opened;
}

void FollowWhereScenesOpenFrom() {
  static Subscription loads;
  Playing() = {};
  loads = SceneManager::sceneLoaded().Subscribe([](const Scene& s, LoadSceneMode) {
    if (s.name == "MainMenu" || s.name == "Reload" || s.name == "Loading") return;
    Opened& o = Playing();
    if (s.name == o.scene) return;
    o = {s.name, o.scene};
  });
}

// Most result panels leave to "MainMenu": back to where the game was opened
// from (the letter page, a picture gallery), or the games section when that
// is not known.
void BuildMainMenuHop() {
  shell::ui::MakeCamera(Color::Hex(0xBDEBFF));
  const std::string& from = Playing().from;
  GameObject::Create("MainMenu")->AddComponent<shell::LoadScene>()->target = from.empty() ? "SceneAlaabi" : from;
}

}  // namespace

void RegisterScenes() {
  for (const LetterGame& game : LetterGames()) {
    RegisterGameScene(game.scene);
    shell::RegisterGameTitle(game.scene, game.title);
    const LetterGame* g = &game;
    shell::RegisterLetterPageGame({game.scene, game.icon, game.label, game.place,
                                   [g](Transform* canvas, GameObject* button) {
                                     return BuildLetterPageEntry(*g, canvas, button);
                                   }});
  }
  SceneManager::Register("MainMenu", [] { BuildMainMenuHop(); });
  FollowWhereScenesOpenFrom();
  SendKeptReportsAtStart();
}

}  // namespace lumo::letters
