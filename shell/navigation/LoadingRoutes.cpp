/*
 * Offers two separate ways to change scene behind a loading screen. In the first, Loader stores an
 * action and opens the scene "Loading", where LoaderCallback runs it; the Loading component shows
 * the smoothed progress of a background loader that survives scene changes. In the second,
 * LoadingScreenPackage builds an overlay that outlives the switch and lets its own load finish.
 * Both background loads hold back activation until progress reaches 0.9.
 */
#include "shell/navigation/LoadingRoutes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lumo::shell {

std::function<void()>& Loader::Action() {
  static std::function<void()> action;
  return action;
}

void Loader::Load(Scene scene) {
  const char* name = scene == Scene::GameScene ? "GameScene" : "Loading";
  // Capturing the bare pointer is enough, since both names are string literals that live for the
  // whole run.
  Action() = [name] { SceneManager::LoadScene(name); };
  SceneManager::LoadScene("Loading");
}

void Loader::LoaderCallback() {
  if (!Action()) return;
  // The slot is emptied before the action runs, so an action that stores a new one does not have
  // it wiped afterwards.
  auto action = std::move(Action());
  Action() = nullptr;
  action();
}

bool Loader::pending() { return static_cast<bool>(Action()); }

void LoaderCallback::Update() {
  if (!isFirstUpdate_) return;
  isFirstUpdate_ = false;
  Loader::LoaderCallback();
}

SingletonLoadLevelAsync* SingletonLoadLevelAsync::instance_ = nullptr;

SingletonLoadLevelAsync* SingletonLoadLevelAsync::Instance() {
  // The alive check keeps a destroyed loader from being handed out; a new one is made instead.
  if (instance_ && instance_->alive()) return instance_;
  GameObject* go = GameObject::Create("SingletonLoadLevelAsync");
  DontDestroyOnLoad(go);
  instance_ = go->AddComponent<SingletonLoadLevelAsync>();
  return instance_;
}

void SingletonLoadLevelAsync::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

bool SingletonLoadLevelAsync::Begin(std::shared_ptr<AsyncOperation> op) {
  // A failed start leaves busy_ false, so another load may still be tried.
  if (!op) return false;
  busy_ = true;  // never cleared: one background load per run
  op_ = std::move(op);
  op_->allowSceneActivation = false;
  return true;
}

bool SingletonLoadLevelAsync::LoadLevelAsync(const std::string& levelName) {
  if (busy_) return false;
  return Begin(SceneManager::LoadSceneAsync(levelName));
}

bool SingletonLoadLevelAsync::LoadLevelAsync(int index) {
  if (busy_) return false;
  return Begin(SceneManager::LoadSceneAsync(index));
}

void SingletonLoadLevelAsync::Update() {
  if (!op_ || op_->isDone) return;
  // The bar climbs by at most 1.5 a second and never passes the real progress, so reaching 0.9
  // takes at least 0.6 seconds, even for an instant load.
  smooth_ = std::min(smooth_ + mSmoothFactor * Time::deltaTime, op_->progress);
  if (std::abs(smooth_ - 0.9f) < 1e-3f) {
    // The first update at 0.9 only clears the flag; activation waits for the next one, giving the
    // full bar a frame on screen.
    if (mIsFirstSmoothProgressEnd)
      mIsFirstSmoothProgressEnd = false;
    else
      op_->allowSceneActivation = true;
  }
}

void Loading::Start() {
  SingletonLoadLevelAsync::Instance()->LoadLevelAsync(sceneToLoad);
  if (label) label->SetText(kLabel);
}

void Loading::Update() {
  progress = SingletonLoadLevelAsync::Instance()->FullSmoothProgress();
  if (bar) bar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

void LoadLevel::Update() {
  if (Input::anyKeyDown() || Input::touchCount() > 0) SceneManager::LoadScene("Loading");
}

namespace {

// The loading screen of the package: an overlay that survives the switch,
// shows the bar while the scene loads behind it, then fades away.
class LoadingScreenOverlay : public Component {
 public:
  std::shared_ptr<AsyncOperation> op;
  Ref<Image> bar;
  void Update() override {
    if (!op) return;
    // Progress stops at 0.9 while activation is held back, so 0.45 shows as half a bar.
    if (bar) bar->fillAmount = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
    if (op->progress >= 0.9f) op->allowSceneActivation = true;
    // isDone stays true on later frames, so fading_ makes sure the closing is scheduled once.
    if (op->isDone && !fading_) {
      fading_ = true;
      Invoke("Close", 0.3f, [this] { Destroy(gameObject()); });
    }
  }

 private:
  bool fading_ = false;
};

}  // namespace

void LoadingScreenPackage::LoadScene(const std::string& name) {
  auto op = SceneManager::LoadSceneAsync(name);
  if (!op) return;  // unknown scene: logged by the scene manager
  op->allowSceneActivation = false;
  GameObject* root = GameObject::Create("LoadingScreen");
  DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortingOrder = 1000;
  GameObject* back = CreateUIObject("Background", root->transform());
  back->GetComponent<RectTransform>()->Stretch();
  back->AddComponent<Image>()->color = Color::Hex(0x9B5DE5);
  GameObject* barObject = CreateUIObject("Bar", root->transform());
  auto* rt = barObject->GetComponent<RectTransform>();
  rt->sizeDelta = {500, 45};
  auto* bar = barObject->AddComponent<Image>();
  bar->color = Color::Hex(0xFFC93C);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0;
  auto* overlay = root->AddComponent<LoadingScreenOverlay>();
  overlay->op = op;
  overlay->bar = bar;
}

void bl_LoadingScreenExample::Update() {
  // Further presses of the space bar must not start a second load and overlay.
  if (!asked_ && Input::GetKeyDown(KeyCode::Space)) {
    asked_ = true;
    LoadingScreenPackage::LoadScene(SceneName);
  }
}

}  // namespace lumo::shell
