/*
 * Drives the exit components from one table: a component looks up its row by its class's name
 * constant when it is constructed and reads its behaviour from there. Awake publishes the two ways
 * out as named operations, Start prepares the panel and the kept object, and Update polls the
 * preference.
 */
#include "games/letters/exit/SceneExit.h"

#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::letters {

namespace {
// Gives each component class a plain function of one signature, so the table can hold them as
// pointers.
template <class T>
SceneExit* Add(GameObject& go) {
  return go.AddComponent<T>();
}

const SceneExitRow kSceneExitRows[] = {
    {"nulled", nullptr, false, &Add<nulled>},
    {"nulledBee", "MainScene", true, &Add<nulledBee>},
    {"nulledBird", "MainScene", false, &Add<nulledBird>},
    {"nulledButter", "MainScene", false, &Add<nulledButter>},
    {"nulledParrot", "MainScene", false, &Add<nulledParrot>},
    {"nulledRabbit", "MainScene", false, &Add<nulledRabbit>},
    {"nulledRobinHook", "MainScene", false, &Add<nulledRobinHook>},
};
}  // namespace

std::span<const SceneExitRow> SceneExitRows() { return kSceneExitRows; }

const SceneExitRow& SceneExitRowNamed(std::string_view name) {
  for (const SceneExitRow& r : kSceneExitRows)
    if (name == r.name) return r;
  Log::Error("No scene exit row named " + std::string(name));
  // An unknown name still gets a valid row, the first, whose null target makes GoMainScene load
  // SceneName.
  return kSceneExitRows[0];
}

void SceneExit::Awake() {
  Expose("ReloadScene", [this] { ReloadScene(); });
  Expose("GoMainScene", [this] { GoMainScene(); });
}

void SceneExit::Start() {
  if (finalPanel) finalPanel->SetActive(false);
  if (row_.takesAudioManager && !managers) managers = GameObject::Find("AudioManager");
}

void SceneExit::Update() {
  // The panel is only ever switched on here; a later value other than 2 does not hide it.
  if (finalPanel && PlayerPrefs::GetInt(keys::FinalPanel, 0) == 2) finalPanel->SetActive(true);
}

void SceneExit::ReloadScene() {
  if (managers) Destroy(managers.get());
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void SceneExit::GoMainScene() {
  if (managers) Destroy(managers.get());
  SceneManager::LoadScene(row_.leaveTo ? std::string(row_.leaveTo) : SceneName);
}

void nulledBee::GoAlaabiScene() { SceneManager::LoadScene("SceneAlaabi"); }

}  // namespace lumo::letters
