#pragma once
// The scene history: one object that survives scene loads and remembers the
// scene before the current one ("PreviousSceneName").
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace lumo::shell {

// The scene history; one object that survives scene loads. A scene that
// makes its own again (the splash, reached a second time through "NoInternet")
// keeps the first: the second destroys its object.
class SceneManagerScript : public Component {
 public:
  std::string previousSceneName;
  std::string currentSceneName;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const std::string& GetPreviousSceneName() const { return previousSceneName; }
  const std::string& GetCurrentSceneName() const { return currentSceneName; }

 private:
  void OnSceneLoaded(const Scene& scene);
  Subscription loaded_;
  bool duplicate_ = false;
  static Ref<SceneManagerScript> instance_;
};

}  // namespace lumo::shell
