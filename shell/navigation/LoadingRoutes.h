#pragma once
// The two loading-screen routes: the two-hop loader through the scene
// "Loading" with its background loader and bar, and the loading-screen
// package that loads a scene behind an overlay.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace lumo {
class Image;
class Text;
}  // namespace lumo

namespace lumo::shell {

// Two-hop loader: stores what to load, goes through the scene "Loading".
class Loader {
 public:
  enum class Scene { GameScene = 0, Loading = 1 };
  static void Load(Scene scene);
  static void LoaderCallback();
  static bool pending();

 private:
  static std::function<void()>& Action();
};

// In the scene "Loading": runs the stored action on its first frame only.
class LoaderCallback : public Component {
 public:
  void Update() override;

 private:
  bool isFirstUpdate_ = true;
};

// Background loader: one instance, on an object that survives scene loads.
class SingletonLoadLevelAsync : public Component {
 public:
  static SingletonLoadLevelAsync* Instance();
  float mSmoothFactor = 1.5f;
  bool mIsFirstSmoothProgressEnd = true;

  bool LoadLevelAsync(const std::string& levelName);
  bool LoadLevelAsync(int index);
  float FullSmoothProgress() const { return smooth_ / 0.9f; }
  float FullRawProgress() const { return op_ ? op_->progress / 0.9f : 0.0f; }
  bool busy() const { return busy_; }
  void Update() override;
  void OnDestroy() override;

 private:
  bool Begin(std::shared_ptr<AsyncOperation> op);
  std::shared_ptr<AsyncOperation> op_;
  float smooth_ = 0;
  bool busy_ = false;
  static SingletonLoadLevelAsync* instance_;
};

// The loading screen of the "Loading" scene: a 500 x 45 bar and its label.
class Loading : public Component {
 public:
  static constexpr const char* kLabel = "...ﻞﻴﻤﺤﺘﻟﺍ ﻱﺭﺎﺟ";
  std::string sceneToLoad = "Game";
  float progress = 0;
  // Its Skin, the look of what it draws: the bar and the label, in the app's sprites.
  Ref<Image> bar;     // horizontal fill, 500 x 45
  Ref<Text> label;
  void Start() override;
  void Update() override;
};

// Any key or touch goes to the loading screen.
class LoadLevel : public Component {
 public:
  void Update() override;
};

// The loading-screen package: loads a scene by name behind a loading overlay.
class LoadingScreenPackage {
 public:
  static void LoadScene(const std::string& name);
};

class bl_LoadingScreenExample : public Component {
 public:
  std::string SceneName = "LoadExample";
  void Update() override;

 private:
  bool asked_ = false;
};

}  // namespace lumo::shell
