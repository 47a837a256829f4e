#pragma once
// Registers the app's scenes: the shell's own screens and, for sections that
// are built elsewhere, a friendly "coming soon" screen under the scene's name.
#include <string>

namespace lumo::shell {

void RegisterScenes();

// The name of the first scene.
inline constexpr const char* kSplashScene = "Splash";

// Arabic title shown for a scene name (the scene name itself when unknown).
std::string SceneTitle(const std::string& sceneName);

// Scene builders.
void BuildSplash();
void BuildMainMenu();
void BuildNoInternet();
void BuildNewUpdate();
void BuildLetterBrowser();
void BuildLetterPage();
void BuildLetterTable();
void BuildLoadingScene();
void BuildReload();
void BuildPlaceholder(const std::string& sceneName);

}  // namespace lumo::shell
