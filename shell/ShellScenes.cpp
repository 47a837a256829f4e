#include "shell/ShellScenes.h"

#include <map>

#include "engine/core/Scene.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::shell {

namespace {

// The titles of the "coming soon" screens, as their sections gave them.
std::map<std::string, std::string>& Titles() {
  static std::map<std::string, std::string> titles;
  return titles;
}

// Scene names of older versions of the app that links may still name: each
// one is a "coming soon" screen with a way back. (The sections and games
// register their own scenes, and their placeholders while they are to come.)
struct LaterScene {
  const char* name;
  const char* title;
};
const LaterScene kLaterScenes[] = {
    {"Room", "الغرفة"},           {"LoginScene", "تسجيل الدخول"}, {"Game", "اللعبة"},
    {"Menu", "القائمة"},          {"GameScene", "اللعبة"},        {"SampleScene", "اللعبة"},
    {"LoadExample", "اللعبة"},
};

}  // namespace

void RegisterPlaceholder(const std::string& sceneName, const std::string& title) {
  Titles()[sceneName] = title;
  if (SceneManager::IsRegistered(sceneName)) return;
  SceneManager::Register(sceneName, [sceneName] { BuildPlaceholder(sceneName); });
}

std::string SceneTitle(const std::string& sceneName) {
  auto it = Titles().find(sceneName);
  return it == Titles().end() ? sceneName : it->second;
}

void RegisterScenes() {
  InstallRemoteSwitches();
  // The splash comes first: it is the scene the app starts on.
  SceneManager::Register(kSplashScene, [] { BuildSplash(); });
  SceneManager::Register("MainMenuAndro", [] { BuildMainMenu(); });
  SceneManager::Register("NoInternet", [] { BuildNoInternet(); });
  SceneManager::Register("NewUpdate", [] { BuildNewUpdate(); });
  SceneManager::Register("Hourouf", [] { BuildLetterBrowser(); });
  SceneManager::Register("MainScene", [] { BuildLetterPage(); });
  SceneManager::Register("Khati", [] { BuildLetterTable(); });
  SceneManager::Register("Loading", [] { BuildLoadingScene(); });
  for (const LaterScene& later : kLaterScenes) RegisterPlaceholder(later.name, later.title);
}

}  // namespace lumo::shell
