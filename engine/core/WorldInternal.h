#pragma once
// The frame loop's own state, shared by the files that implement World
// (World.cpp: the frame and hooks; Routines.cpp; Invokes.cpp; Lifecycle.cpp:
// objects, activation and destruction; SceneLoading.cpp). Not for app code.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace lumo {
namespace world_internal {

struct Hook {
  int id;
  FramePhase phase;
  int order;
  std::string name;
  std::function<void()> fn;
};

struct Invocation {
  Component* owner;
  std::shared_ptr<bool> ownerLife;
  std::string name;
  double due;
  float repeat;
  std::function<void()> fn;
  uint64_t seq;
  bool cancelled = false;
};

struct InvocationLater {
  bool operator()(const std::shared_ptr<Invocation>& a, const std::shared_ptr<Invocation>& b) const {
    if (a->due != b->due) return a->due > b->due;
    return a->seq > b->seq;
  }
};

struct SceneRec {
  int handle;
  std::string name;
  int buildIndex;
};

struct SceneOp {
  enum Kind { Load, Unload } kind;
  int buildIndex = -1;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;
  bool background = false;
};

struct RegistryEntry {
  std::string name;
  SceneBuilder builder;
};

// The scenes registered for loading, in build-index order.
std::vector<RegistryEntry>& Registry();

struct SceneEvents {
  Event<const Scene&, LoadSceneMode> loaded;
  Event<const Scene&> unloaded;
  Event<const Scene&, const Scene&> activeChanged;
};
SceneEvents& Events();

// "lumo::shell::Foo" -> "Foo".
std::string Demangle(const char* mangled);

}  // namespace world_internal

struct World::Impl {
  using Hook = world_internal::Hook;
  using Invocation = world_internal::Invocation;
  using SceneRec = world_internal::SceneRec;
  using SceneOp = world_internal::SceneOp;

  std::vector<Hook> hooks;
  int nextHookId = 1;
  std::vector<Ref<Component>> pendingStarts;
  std::vector<Ref<Component>> pendingAwake;
  std::vector<std::unique_ptr<Routine>> routines;
  uint64_t nextRoutineId = 1;
  std::vector<std::shared_ptr<Invocation>> invokeHeap;
  uint64_t nextInvokeSeq = 1;
  std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys;
  bool destroysPending = false;
  std::vector<SceneRec> scenes;
  int activeHandle = 0;
  int nextSceneHandle = 1;
  int buildSceneHandle = 0;
  std::vector<SceneOp> sceneOps;
  std::vector<std::shared_ptr<AsyncOperation>> unloadOpsDone;
  std::vector<std::pair<bool, bool>> appEvents;  // (isFocus, value)
  float fixedAccumulator = 0;
  std::vector<Component*> freedScratch;

  SceneRec* FindScene(int handle) {
    for (auto& s : scenes)
      if (s.handle == handle) return &s;
    return nullptr;
  }
};

}  // namespace lumo
