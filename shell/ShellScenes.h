#pragma once
// Registers the app's scenes: the shell's own screens and, for the shell's
// sections that are not built yet, a friendly "coming soon" screen under the
// scene's name. Every other section registers its own scenes, and its own
// "coming soon" screens with their titles (RegisterPlaceholder).
#include <string>

namespace lumo::shell {

void RegisterScenes();

// The name of the first scene.
inline constexpr const char* kSplashScene = "Splash";

// A "coming soon" screen with a way back under `sceneName`, titled `title`,
// for a scene its section has not built yet (a scene already registered keeps
// its own builder).
void RegisterPlaceholder(const std::string& sceneName, const std::string& title);
// The title a section gave its "coming soon" screen (the scene name itself when none).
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
void BuildPlaceholder(const std::string& sceneName);

}  // namespace lumo::shell
