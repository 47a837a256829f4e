#include "shell/ShellScenes.h"

#include <map>

#include "engine/core/Scene.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::shell {

namespace {

// Scenes other parts of the app build; until they do, each one is a
// "coming soon" screen with a way back.
const char* const kLaterScenes[] = {
    "SceneKalimat", "StoryScene", "SceneAlaabi", "CardssScene", "PuzzlejigsawScene", "ColoringScene", "Story",
    "VideoPlayer", "VideoPlayerLive", "WebArticl", "BaloonGame", "BirdGame", "FishGame", "FrogGame", "RobinHookGame",
    "SpiderGame", "SuperManGame", "WitchGame", "exactphotoscene", "CarGame", "TrainGame", "CardGame", "PuzzleGame",
    "PuzzleGameSquare", "DrwingGame", "DifferanceGame", "MainMenu", "Room", "LoginScene", "Game", "Menu", "GameScene",
    "SampleScene", "LoadExample", "videohati", "Snk",
};

}  // namespace

std::string SceneTitle(const std::string& sceneName) {
  static const std::map<std::string, std::string> titles = {
      {"MainMenuAndro", "عالم لومو"},
      {"Hourouf", "الحروف"},
      {"MainScene", "صفحة الحرف"},
      {"Khati", "أكتب الحروف"},
      {"SceneKalimat", "الكلمات"},
      {"StoryScene", "القصص"},
      {"SceneAlaabi", "الألعاب"},
      {"CardssScene", "بطاقات الذاكرة"},
      {"PuzzlejigsawScene", "تركيب الصور"},
      {"ColoringScene", "التلوين"},
      {"Story", "القصة"},
      {"VideoPlayer", "الفيديو"},
      {"VideoPlayerLive", "البث المباشر"},
      {"WebArticl", "مقالات للآباء"},
      {"BaloonGame", "لعبة البالونات"},
      {"BirdGame", "لعبة العصافير"},
      {"FishGame", "لعبة الصيد"},
      {"FrogGame", "لعبة الضفدع"},
      {"RobinHookGame", "لعبة الرامي"},
      {"SpiderGame", "لعبة العنكبوت"},
      {"SuperManGame", "لعبة البطل الخارق"},
      {"WitchGame", "لعبة الساحرة"},
      {"exactphotoscene", "لعبة الصورة المطابقة"},
      {"CarGame", "لعبة السيارات"},
      {"TrainGame", "لعبة القطار"},
      {"CardGame", "لعبة البطاقات"},
      {"PuzzleGame", "لعبة التركيب"},
      {"PuzzleGameSquare", "لعبة التركيب"},
      {"DrwingGame", "لوحة الرسم"},
      {"DifferanceGame", "لعبة الفروق"},
      {"MainMenu", "القائمة"},
      {"Room", "الغرفة"},
      {"LoginScene", "تسجيل الدخول"},
      {"Game", "اللعبة"},
      {"Menu", "القائمة"},
      {"GameScene", "اللعبة"},
      {"SampleScene", "اللعبة"},
      {"LoadExample", "اللعبة"},
      {"videohati", "الفيديو"},
      {"Snk", "لعبة الثعبان"},
  };
  auto it = titles.find(sceneName);
  return it == titles.end() ? sceneName : it->second;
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
  SceneManager::Register("Reload", [] { BuildReload(); });
  for (const char* name : kLaterScenes) {
    if (SceneManager::IsRegistered(name)) continue;
    std::string n = name;
    SceneManager::Register(n, [n] { BuildPlaceholder(n); });
  }
}

}  // namespace lumo::shell
