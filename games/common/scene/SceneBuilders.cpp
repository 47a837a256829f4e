#include "games/common/scene/SceneBuilders.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace lumo::games {

namespace {

// Filled before main, from every scene file: built on first use.
struct Builders {
  std::map<std::string, GameSceneBuild, std::less<>> byScene;
  std::vector<std::string> twice;
};
Builders& All() {
  static Builders builders;
  return builders;
}

}  // namespace

bool AddGameSceneBuilder(const char* scene, GameSceneBuild build) {
  // Logging may not be up yet: a second builder is kept aside for the test and the start-up check.
  if (!All().byScene.emplace(scene, std::move(build)).second) All().twice.emplace_back(scene);
  return true;
}

const GameSceneBuild* GameSceneBuilder(std::string_view scene) {
  auto it = All().byScene.find(scene);
  return it == All().byScene.end() ? nullptr : &it->second;
}

bool RegisterGameScene(const char* scene) {
  for (const std::string& s : All().twice)
    if (s == scene) Log::Error(std::string("Two files build the game scene ") + scene + "; the first one is kept.");
  const GameSceneBuild* build = GameSceneBuilder(scene);
  if (!build) {
    Log::Error(std::string("No file builds the game scene ") + scene + ".");
    return false;
  }
  SceneManager::Register(scene, *build);
  return true;
}

const std::vector<std::string>& GameScenesBuiltTwice() { return All().twice; }

}  // namespace lumo::games
