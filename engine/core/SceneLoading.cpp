// Scenes: loading and unloading between frames, and the SceneManager facade.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

using namespace world_internal;

// ---------------------------------------------------------------------------
// Scenes

Scene World::activeScene() const { return sceneByHandle(impl_->activeHandle); }

// The survivor scene is answered from constants, without consulting impl_->scenes. A handle that
// matches nothing gives a default Scene, which is also what activeScene() returns while
// activeHandle is 0 and no scene is loaded.
Scene World::sceneByHandle(int handle) const {
  if (handle == kSurvivorSceneHandle) return Scene{kSurvivorSceneHandle, "DontDestroyOnLoad", -1};
  for (auto& s : impl_->scenes)
    if (s.handle == handle) return Scene{s.handle, s.name, s.buildIndex};
  return Scene{};
}

Scene World::sceneByName(const std::string& name) const {
  for (auto& s : impl_->scenes)
    if (s.name == name) return Scene{s.handle, s.name, s.buildIndex};
  return Scene{};
}

std::vector<Scene> World::loadedScenes() const {
  std::vector<Scene> out;
  for (auto& s : impl_->scenes) out.push_back(Scene{s.handle, s.name, s.buildIndex});
  return out;
}

bool World::setActiveScene(int handle) {
  if (!impl_->FindScene(handle)) return false;
  // Taken before the handle changes, because activeScene() looks the scene up through
  // activeHandle.
  Scene old = activeScene();
  impl_->activeHandle = handle;
  Events().activeChanged.Emit(old, activeScene());
  return true;
}

// Only records the request: nothing is destroyed or built until ProcessSceneOps runs, so the
// caller's own scene stays intact for now. `op` is null for plain loads, which have nobody to
// report progress to.
void World::QueueLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op, bool background) {
  SceneOp s;
  s.kind = SceneOp::Load;
  s.buildIndex = buildIndex;
  s.mode = mode;
  s.op = std::move(op);
  s.background = background;
  impl_->sceneOps.push_back(std::move(s));
}

// The name is checked against the scenes loaded at this moment. A scene whose load is still queued
// therefore counts as not loaded and yields null.
std::shared_ptr<AsyncOperation> World::QueueUnload(const std::string& name) {
  bool loaded = false;
  for (auto& s : impl_->scenes) loaded = loaded || s.name == name;
  if (!loaded) {
    Log::Error("Unloading the scene '" + name + "' failed: it is not loaded.");
    return nullptr;
  }
  SceneOp s;
  s.kind = SceneOp::Unload;
  s.name = name;
  s.op = std::make_shared<AsyncOperation>();
  impl_->sceneOps.push_back(s);
  return s.op;
}

// Runs the queued requests in order. An unload finishes in one pass; a background load may be put
// back through `keep` for several passes; any other load tears down, builds and announces its
// scene within this call.
void World::ProcessSceneOps() {
  if (impl_->sceneOps.empty()) return;
  // Requests made while this frame's operations run wait for the next frame.
  std::vector<SceneOp> ops = std::move(impl_->sceneOps);
  impl_->sceneOps.clear();
  std::vector<SceneOp> keep;
  for (auto& s : ops) {
    if (s.kind == SceneOp::Unload) {
      // Copies of the records, because the loop below erases from impl_->scenes. Scenes loaded
      // more than once under the same name all go.
      std::vector<SceneRec> gone;
      for (auto& rec : impl_->scenes)
        if (rec.name == s.name) gone.push_back(rec);
      for (auto& rec : gone) {
        // Requests are made for parentless objects only, so the rest of each tree relies on being
        // destroyed along with its root.
        for (auto& go : objects_)
          if (go->alive() && go->sceneHandle_ == rec.handle && !go->transform_.parent_) RequestDestroy(go.get(), 0);
        // The destroys are carried out while the record is still listed, so code that runs during
        // them can still find the scene by its handle.
        ProcessDestroys();
        auto& v = impl_->scenes;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const SceneRec& r) { return r.handle == rec.handle; }), v.end());
        // If the active scene went, the oldest remaining one in the list takes over. 0 stands for
        // no active scene.
        if (impl_->activeHandle == rec.handle) impl_->activeHandle = v.empty() ? 0 : v.front().handle;
        Events().unloaded.Emit(Scene{rec.handle, rec.name, rec.buildIndex});
      }
      // The operation is marked finished before its handlers run, so they see isDone already true.
      s.op->progress = 1;
      s.op->isDone = true;
      s.op->completed.Emit(*s.op);
      continue;
    }
    if (s.background) {
      // A background load takes a couple of frames to reach 0.9, then waits
      // for permission to switch.
      if (s.op->progress < 0.9f) {
        s.op->progress = std::min(0.9f, s.op->progress + 0.45f);
        keep.push_back(std::move(s));
        continue;
      }
      if (!s.op->allowSceneActivation) {
        keep.push_back(std::move(s));
        continue;
      }
    }
    const auto& reg = Registry();
    // Checked again here because the registry can be emptied between queueing and this pass, for
    // example by ClearRegistry.
    if (s.buildIndex < 0 || s.buildIndex >= static_cast<int>(reg.size())) continue;
    // A copy, not a reference: the event handlers and the builder called below may register
    // scenes, which can move the registry's storage.
    const RegistryEntry entry = reg[s.buildIndex];
    // Read before the teardown, since a Single load removes the record that activeChanged later
    // has to report.
    Scene old = activeScene();
    // A Single load clears every loaded scene, but roots marked dontDestroyOnLoad_ are passed over
    // and live on.
    if (s.mode == LoadSceneMode::Single) {
      for (auto& go : objects_)
        if (go->alive() && !go->dontDestroyOnLoad_ && !go->transform_.parent_) RequestDestroy(go.get(), 0);
      ProcessDestroys();
      // The list is emptied and activeHandle reset before the events go out, so an unloaded
      // handler that asks for the active scene gets a default Scene rather than one that is gone.
      std::vector<SceneRec> gone = std::move(impl_->scenes);
      impl_->scenes.clear();
      impl_->activeHandle = 0;
      for (auto& rec : gone) Events().unloaded.Emit(Scene{rec.handle, rec.name, rec.buildIndex});
    }
    // Each load takes a new handle, so loading one scene twice gives two records that share a name
    // and build index but can be told apart. `rec` stays a local copy because the builder may
    // cause impl_->scenes to grow.
    SceneRec rec{impl_->nextSceneHandle++, entry.name, s.buildIndex};
    impl_->scenes.push_back(rec);
    // An additive load becomes active only when nothing else is. Otherwise the active scene and
    // levelLoadTime stay as they were.
    if (s.mode == LoadSceneMode::Single || impl_->activeHandle == 0) {
      impl_->activeHandle = rec.handle;
      Time::levelLoadTime = Time::time;
    }
    // The builder runs with buildSceneHandle set to the new scene, and the earlier value is put
    // back before EndBuild, so work held back until EndBuild no longer runs under this handle.
    int savedBuild = impl_->buildSceneHandle;
    impl_->buildSceneHandle = rec.handle;
    BeginBuild();
    if (entry.builder) entry.builder();
    impl_->buildSceneHandle = savedBuild;
    EndBuild();
    Scene loaded{rec.handle, rec.name, rec.buildIndex};
    // Set ahead of the events below, so a loaded handler that holds the operation already sees it
    // as done. The order is loaded, then activeChanged, then completed.
    if (s.op) {
      s.op->progress = 1;
      s.op->isDone = true;
    }
    Events().loaded.Emit(loaded, s.mode);
    if (s.mode == LoadSceneMode::Single) Events().activeChanged.Emit(old, loaded);
    if (s.op) s.op->completed.Emit(*s.op);
  }
  for (auto& s : keep) impl_->sceneOps.insert(impl_->sceneOps.begin(), std::move(s));
}


// ---------------------------------------------------------------------------
// SceneManager facade

bool Scene::isLoaded() const {
  // Compares handles, not names: a Scene value kept from before a reload reports false, because
  // the reloaded scene has a new handle. The survivor scene is not in the list and counts as
  // loaded at all times.
  for (const Scene& s : World::Get().loadedScenes())
    if (s.handle == handle) return true;
  return handle == World::kSurvivorSceneHandle;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : World::Get().RootObjects())
    if (g->sceneHandle() == handle) out.push_back(g);
  return out;
}

// A scene's build index is its position in the registry. Registering a known name swaps the
// builder in place, so after A, B and A again, A is still 0 and B still 1.
void SceneManager::Register(std::string name, SceneBuilder builder) {
  for (auto& e : Registry())
    if (e.name == name) {
      e.builder = std::move(builder);
      return;
    }
  Registry().push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) { return BuildIndexOf(name) >= 0; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }
std::string SceneManager::NameOfBuildIndex(int index) {
  if (index < 0 || index >= sceneCountInBuildSettings()) return "";
  return Registry()[index].name;
}
int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& r = Registry();
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return static_cast<int>(i);
  return -1;
}
void SceneManager::ClearRegistry() { Registry().clear(); }

namespace {
// Logs on failure, so callers just return. An unknown name arrives here as -1 from BuildIndexOf
// and fails the range test.
bool CheckIndex(int index, std::string_view what) {
  if (index >= 0 && index < SceneManager::sceneCountInBuildSettings()) return true;
  Log::Error("Scene '" + std::string(what) +
             "' couldn't be loaded because it has not been added to the build settings.");
  return false;
}
}  // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  int index = BuildIndexOf(name);
  if (!CheckIndex(index, name)) return;
  World::Get().QueueLoad(index, mode, nullptr, false);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!CheckIndex(buildIndex, "#" + std::to_string(buildIndex))) return;
  World::Get().QueueLoad(buildIndex, mode, nullptr, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = BuildIndexOf(name);
  if (!CheckIndex(index, name)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The same operation is shared by the queue and the caller: the caller can clear
  // allowSceneActivation on it to hold the switch at 0.9.
  World::Get().QueueLoad(index, mode, op, true);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (!CheckIndex(buildIndex, "#" + std::to_string(buildIndex))) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  World::Get().QueueLoad(buildIndex, mode, op, true);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  return World::Get().QueueUnload(std::string(name));
}

// Goes through the queue like any other load, so the current scene keeps running until
// ProcessSceneOps. A negative build index has no registry entry to build from and is ignored.
void SceneManager::ReloadActiveScene() {
  Scene s = GetActiveScene();
  if (s.buildIndex >= 0) LoadScene(s.buildIndex);
}

Scene SceneManager::GetActiveScene() { return World::Get().activeScene(); }
Scene SceneManager::GetSceneByName(std::string_view name) { return World::Get().sceneByName(std::string(name)); }
int SceneManager::sceneCount() { return static_cast<int>(World::Get().loadedScenes().size()); }
bool SceneManager::SetActiveScene(const Scene& scene) { return World::Get().setActiveScene(scene.handle); }

Event<const Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Events().loaded; }
Event<const Scene&>& SceneManager::sceneUnloaded() { return Events().unloaded; }
Event<const Scene&, const Scene&>& SceneManager::activeSceneChanged() { return Events().activeChanged; }

}  // namespace lumo
