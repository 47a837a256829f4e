/*
 * Opens the sections of the app from the main menu, plays its click sound and handles sign-out and
 * quitting. On Start it also stores a flag for older Android releases, worked out from the system
 * description.
 */
#include "shell/navigation/MainMenu.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "shell/common/Sound.h"

namespace lumo::shell {

std::string getBetween(const std::string& source, const std::string& start, const std::string& end) {
  return content::GetBetween(source, start, end);
}

// --- main menu -------------------------------------------------------------------

std::optional<int> MenuAndroScript::AndroidVersionFlag(const std::string& description) {
  // In "Android OS 9 / API-28" the number is 9, which gives 1; 13 gives 0. Without a whole number
  // between the two marks there is no flag.
  auto number = content::ParseWholeNumber(getBetween(description, "OS", "/ API"));
  if (!number) return std::nullopt;
  return *number <= 9 ? 1 : 0;
}

void MenuAndroScript::Start() {
  Expose("playplup", [this] { playplup(); });
  const std::string& os = Application::operatingSystem();
  Log::Info(os);
  // With no flag, the stored value stays as it was.
  if (auto flag = AndroidVersionFlag(os)) PlayerPrefs::SetInt(keys::Androidversion, *flag);
}

void MenuAndroScript::GoToMyLettres() { SceneManager::LoadScene("Hourouf"); }
void MenuAndroScript::GoToMyWords() { SceneManager::LoadScene("SceneKalimat"); }
void MenuAndroScript::GoToMyStories() { SceneManager::LoadScene("StoryScene"); }
void MenuAndroScript::GoToMyGames() { SceneManager::LoadScene("SceneAlaabi"); }
void MenuAndroScript::LoadSceneName(const std::string& Sne) { SceneManager::LoadScene(Sne); }
void MenuAndroScript::plubafterdelay(float Tm) { Invoke("playplup", Tm); }
void MenuAndroScript::playplup() { PlaySound("Click_Soft_02", 0.5f, 1.0f); }

void MenuAndroScript::Signout() {
  PlayerPrefs::DeleteKey(keys::DeviceId);
  PlayerPrefs::DeleteKey(keys::Mail);
  // Reloading the active scene makes its components start again without the two deleted keys.
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void MenuAndroScript::QuitGame() { Application::Quit(); }

}  // namespace lumo::shell
