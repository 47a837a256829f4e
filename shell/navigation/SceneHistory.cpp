#include "shell/navigation/SceneHistory.h"

#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::shell {

// --- scene history -------------------------------------------------------------

void SceneManagerScript::Awake() {
  previousSceneName = PlayerPrefs::GetString(keys::PreviousSceneName, keys::kPreviousSceneNameDefault);
  currentSceneName = SceneManager::GetActiveScene().name;
  DontDestroyOnLoad(gameObject());
}

void SceneManagerScript::OnEnable() {
  loaded_ = SceneManager::sceneLoaded().Subscribe([this](const Scene& s, LoadSceneMode) { OnSceneLoaded(s); });
}

void SceneManagerScript::OnDisable() { loaded_.Reset(); }

void SceneManagerScript::OnSceneLoaded(const Scene& scene) {
  previousSceneName = currentSceneName;
  currentSceneName = scene.name;
  PlayerPrefs::SetString(keys::PreviousSceneName, previousSceneName);
}

}  // namespace lumo::shell
