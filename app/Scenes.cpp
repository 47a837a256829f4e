#include "app/Scenes.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "drawing/DrawingScenes.h"
#include "games/arcade/ArcadeScenes.h"
#include "games/letters/LetterGames.h"
#include "games/pictures/PictureScenes.h"
#include "services/ServiceScenes.h"
#include "shell/ShellScenes.h"

namespace lumo::app {

void RegisterScenes() {
  SceneManager::ClearRegistry();
  shell::RegisterScenes();
  // Each section registers its own scenes, and "coming soon" screens for those it has not built yet.
  letters::RegisterScenes();
  pictures::RegisterScenes();
  drawing::RegisterScenes();
  arcade::RegisterScenes();
  // Ads, reminders, sharing and reviews go into the shell's screens.
  services::RegisterScenes();
}

bool StartFirstScene(const std::string& name) {
  if (SceneManager::sceneCountInBuildSettings() == 0) {
    Log::Error("No scenes are registered.");
    return false;
  }
  if (name.empty()) {
    SceneManager::LoadScene(0);
    return true;
  }
  if (!SceneManager::IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
    return false;
  }
  SceneManager::LoadScene(name);
  return true;
}

}  // namespace lumo::app
