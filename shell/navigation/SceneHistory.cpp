/*
 * Keeps the current and previous scene names across loads and saves the previous one to
 * preferences. The first instance claims instance_ in Awake and subscribes in OnEnable; later
 * copies destroy themselves.
 */
#include "shell/navigation/SceneHistory.h"

#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::shell {

Ref<SceneManagerScript> SceneManagerScript::instance_;

void SceneManagerScript::Awake() {
  if (instance_ && instance_.get() != this) {
    // Destruction may take effect after OnEnable, so this flag keeps the copy from subscribing.
    duplicate_ = true;
    Destroy(gameObject());
    return;
  }
  instance_ = this;
  previousSceneName = PlayerPrefs::GetString(keys::PreviousSceneName, keys::kPreviousSceneNameDefault);
  currentSceneName = SceneManager::GetActiveScene().name;
  DontDestroyOnLoad(gameObject());
}

void SceneManagerScript::OnEnable() {
  if (duplicate_) return;
  loaded_ = SceneManager::sceneLoaded().Subscribe([this](const Scene& s, LoadSceneMode) { OnSceneLoaded(s); });
}

void SceneManagerScript::OnDisable() { loaded_.Reset(); }

void SceneManagerScript::OnDestroy() {
  // A departing duplicate must not clear the first instance.
  if (instance_.get() == this) instance_.reset();
}

void SceneManagerScript::OnSceneLoaded(const Scene& scene) {
  // Shift before overwriting, or the name of the scene being left is lost.
  previousSceneName = currentSceneName;
  currentSceneName = scene.name;
  PlayerPrefs::SetString(keys::PreviousSceneName, previousSceneName);
}

}  // namespace lumo::shell
