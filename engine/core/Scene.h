#pragma once
// Scenes: a registry of scene builders by name and build position, and the
// scene manager that switches between them. A load happens at the end of the
// frame; every object not marked to survive scene loads is destroyed first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace lumo {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A loaded scene, by value. Its handle stays unique for the whole run.
struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return handle != 0; }
  bool isLoaded() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

// Progress of a background load or unload. A background load rises to 0.9 and
// waits there until allowSceneActivation is true; the switch then happens at
// the end of that frame and the operation is done (progress 1).
class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  Event<AsyncOperation&> completed;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  // Registry. The build position is the registration order.
  static void Register(std::string name, SceneBuilder builder);
  static bool IsRegistered(std::string_view name);
  static int sceneCountInBuildSettings();
  static std::string NameOfBuildIndex(int index);
  static int BuildIndexOf(std::string_view name);
  static void ClearRegistry();

  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Null (and an error logged) for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static void ReloadActiveScene();

  static Scene GetActiveScene();
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();  // loaded scenes, not counting the survivors' scene
  static bool SetActiveScene(const Scene& scene);

  // Raised after a scene's objects were created and enabled, before its first frame.
  static Event<const Scene&, LoadSceneMode>& sceneLoaded();
  static Event<const Scene&>& sceneUnloaded();
  static Event<const Scene&, const Scene&>& activeSceneChanged();
};

}  // namespace lumo
