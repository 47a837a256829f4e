#pragma once
// The engine's frame loop and object store. App code does not use this
// directly; it is for backends, the driver and tests.
//
// One frame, in order:
//   BeginFrame hooks (web requests, input, focus), Start of new components,
//   fixed steps (FixedUpdate, then FixedStep hooks: physics), BeforeUpdate hooks
//   (pointer events), Update, delayed calls, routines, AfterUpdate hooks
//   (animation, tweens), LateUpdate, Render hooks, end-of-frame routines,
//   destruction, scene switches, EndOfFrame hooks (the preference store's commit).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace lumo {

enum class FramePhase { BeginFrame, FixedStep, BeforeUpdate, AfterUpdate, Render, EndOfFrame };

class World {
 public:
  static World& Get();

  // Runs one frame whose real duration was realDeltaSeconds.
  void Frame(float realDeltaSeconds);

  // Hooks run in ascending order within their phase. Returns an id for RemoveHook.
  int AddHook(FramePhase phase, int order, std::string name, std::function<void()> fn);
  void RemoveHook(int id);

  // Destroys every object, routine and scene and resets time (tests, shutdown).
  void Reset();

  // Scene builds: objects created between Begin and End get Awake/OnEnable
  // when the build ends, so the builder can fill in their fields first.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Introspection for the driver and tests.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects() const;  // every loaded scene, survivors last
  const std::vector<Component*>& components() const { return components_; }
  int routineCount() const;
  int pendingInvokeCount() const;

  // Internal plumbing used by Object, Scene and Coroutine code.
  int currentSceneHandleForNewObjects() const;
  void Register(std::unique_ptr<GameObject> go);
  void OnComponentAdded(Component* c);
  void OnActivationChanged(GameObject* go, bool nowActive);
  void OnComponentEnabledChanged(Component* c, bool enabled);
  void RequestDestroy(GameObject* go, float delay);
  void RequestDestroy(Component* c);
  void MarkDontDestroyOnLoad(GameObject* go);
  uint64_t StartRoutine(Component* owner, Task task);
  void StopRoutine(uint64_t id);
  void StopRoutinesOf(Component* owner);
  int RoutinesOf(const Component* owner) const;
  void Schedule(Component* owner, const std::string& name, double delay, float repeat, std::function<void()> fn);
  void CancelInvokes(Component* owner, const std::string* name);
  bool IsInvoking(const Component* owner, const std::string* name) const;
  void ReportFocus(bool focus);
  void ReportPause(bool paused);

  // Scenes
  void QueueLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op, bool background);
  std::shared_ptr<AsyncOperation> QueueUnload(const std::string& name);
  Scene activeScene() const;
  Scene sceneByName(const std::string& name) const;
  Scene sceneByHandle(int handle) const;
  std::vector<Scene> loadedScenes() const;
  bool setActiveScene(int handle);
  static constexpr int kSurvivorSceneHandle = -1;

  struct Impl;

 private:
  World();
  ~World();
  void RunStarts();
  void RunFixedSteps();
  void RunInvokes();
  void RunRoutines(bool endOfFrame, bool fixedStep);
  void SweepRoutines();
  void ProcessDestroys();
  void ProcessSceneOps();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void Activate(GameObject* go);
  void Deactivate(GameObject* go);
  void AwakeAndEnable(Component* c);
  void RunHooks(FramePhase phase);
  void Compact();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The components whose class has its own FixedUpdate, Update or LateUpdate,
  // in creation order (the frame calls no one else).
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  int buildDepth_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumo
