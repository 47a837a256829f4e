#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace lumo {

// ---------------------------------------------------------------------------
// Internal state

namespace {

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

std::vector<RegistryEntry>& Registry() {
  static std::vector<RegistryEntry> r;
  return r;
}

struct SceneEvents {
  Event<const Scene&, LoadSceneMode> loaded;
  Event<const Scene&> unloaded;
  Event<const Scene&, const Scene&> activeChanged;
};

SceneEvents& Events() {
  static SceneEvents e;
  return e;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  std::free(d);
  auto pos = out.rfind("::");
  return pos == std::string::npos ? out : out.substr(pos + 2);
}

}  // namespace

struct World::Impl {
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

World& World::Get() {
  static World* w = new World();  // never destroyed: components may outlive static teardown
  return *w;
}

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;

namespace detail {
const std::vector<Component*>& AllComponents() { return World::Get().components(); }

void Suspend(Task::Handle h, WaitState state) {
  Routine* r = h.promise().routine;
  if (!r) return;
  r->leaf = h;
  r->wait = std::move(state);
}
int64_t CurrentFrame() { return Time::frameCount; }
double ScaledNow() { return Time::time; }
double RealNow() { return Time::unscaledTime; }
}  // namespace detail

// ---------------------------------------------------------------------------
// Coroutine plumbing

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  Routine* r = p.routine;
  if (p.continuation && r && !r->stopped) {
    r->leaf = p.continuation;
    return p.continuation;
  }
  if (r && !p.continuation) r->finished = true;
  return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string owner = (routine && routine->owner && routine->owner->alive()) ? routine->owner->typeName() : "?";
  Log::Error("Routine of " + owner + " ended by an exception: " + what);
  if (routine) routine->stopped = true;
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  Routine* r = parent.promise().routine;
  h_.promise().routine = r;
  h_.promise().continuation = parent;
  if (r) {
    r->leaf = h_;
    r->wait = {};
  }
  return h_;
}

uint64_t World::StartRoutine(Component* owner, Task task) {
  if (!task.valid()) return 0;
  if (!owner->gameObject()->activeInHierarchy() || owner->destroyRequested_) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive!");
    return 0;
  }
  auto r = std::make_unique<Routine>();
  r->id = impl_->nextRoutineId++;
  r->owner = owner;
  r->root = task.release();
  r->root.promise().routine = r.get();
  r->leaf = r->root;
  Routine* raw = r.get();
  impl_->routines.push_back(std::move(r));
  raw->running = true;
  raw->leaf.resume();
  raw->running = false;
  if (raw->root.done()) raw->finished = true;
  return raw->id;
}

void World::StopRoutine(uint64_t id) {
  for (auto& r : impl_->routines)
    if (r->id == id) r->stopped = true;
}

void World::StopRoutinesOf(Component* owner) {
  for (auto& r : impl_->routines)
    if (r->owner == owner) r->stopped = true;
}

int World::RoutinesOf(const Component* owner) const {
  int n = 0;
  for (auto& r : impl_->routines)
    if (r->owner == owner && !r->stopped && !r->finished) ++n;
  return n;
}

int World::routineCount() const {
  int n = 0;
  for (auto& r : impl_->routines)
    if (!r->stopped && !r->finished) ++n;
  return n;
}

void World::RunRoutines(bool endOfFrame, bool fixedStep) {
  auto& rs = impl_->routines;
  const std::size_t n = rs.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine* r = rs[i].get();
    if (r->finished || r->stopped || r->running) continue;
    const WaitState& w = r->wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      case WaitKind::FixedUpdate: ready = fixedStep; break;
      case WaitKind::NextFrame: ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame; break;
      case WaitKind::Seconds:
        ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame && Time::time >= w.until;
        break;
      case WaitKind::Realtime:
        ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame && Time::unscaledTime >= w.until;
        break;
      case WaitKind::Until:
        ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame && (!w.condition || w.condition());
        break;
      case WaitKind::None: break;
    }
    if (!ready) continue;
    r->running = true;
    r->wait = {};
    r->leaf.resume();
    r->running = false;
    if (r->root.done()) r->finished = true;
  }
}

void World::SweepRoutines() {
  auto& rs = impl_->routines;
  auto live = [](const std::unique_ptr<Routine>& r) { return !(r->finished || r->stopped) || r->running; };
  // Runs several times a frame: most of the time nothing ended, and the
  // partition below would allocate for nothing.
  if (std::all_of(rs.begin(), rs.end(), live)) return;
  // Destroying a frame can run destructors that start or stop routines, so
  // take the dead ones out first and destroy them afterwards.
  std::vector<std::unique_ptr<Routine>> dead;
  auto it = std::stable_partition(rs.begin(), rs.end(), live);
  for (auto j = it; j != rs.end(); ++j) dead.push_back(std::move(*j));
  rs.erase(it, rs.end());
  dead.clear();
}

// ---------------------------------------------------------------------------
// Delayed calls

void World::Schedule(Component* owner, const std::string& name, double delay, float repeat, std::function<void()> fn) {
  auto inv = std::make_shared<Invocation>();
  inv->owner = owner;
  inv->ownerLife = owner->life();
  inv->name = name;
  inv->due = Time::time + std::max(0.0, delay);
  inv->repeat = repeat;
  inv->fn = std::move(fn);
  inv->seq = impl_->nextInvokeSeq++;
  impl_->invokeHeap.push_back(std::move(inv));
  std::push_heap(impl_->invokeHeap.begin(), impl_->invokeHeap.end(), InvocationLater{});
}

void World::CancelInvokes(Component* owner, const std::string* name) {
  for (auto& inv : impl_->invokeHeap)
    if (inv->owner == owner && (!name || inv->name == *name)) inv->cancelled = true;
}

bool World::IsInvoking(const Component* owner, const std::string* name) const {
  for (auto& inv : impl_->invokeHeap)
    if (!inv->cancelled && inv->owner == owner && (!name || inv->name == *name)) return true;
  return false;
}

int World::pendingInvokeCount() const {
  int n = 0;
  for (auto& inv : impl_->invokeHeap)
    if (!inv->cancelled) ++n;
  return n;
}

void World::RunInvokes() {
  auto& heap = impl_->invokeHeap;
  const uint64_t passSeq = impl_->nextInvokeSeq;
  while (!heap.empty()) {
    std::shared_ptr<Invocation> top = heap.front();
    if (!top->cancelled && (top->due > Time::time || top->seq >= passSeq)) break;
    std::pop_heap(heap.begin(), heap.end(), InvocationLater{});
    heap.pop_back();
    if (top->cancelled || !*top->ownerLife || top->owner->destroyRequested_) continue;
    if (top->repeat > 0) {
      auto again = std::make_shared<Invocation>(*top);
      again->due = top->due + top->repeat;
      again->seq = impl_->nextInvokeSeq++;
      heap.push_back(again);
      std::push_heap(heap.begin(), heap.end(), InvocationLater{});
    }
    if (top->fn) top->fn();
  }
}

// ---------------------------------------------------------------------------
// Objects, activation, lifecycle

int World::currentSceneHandleForNewObjects() const {
  if (impl_->buildSceneHandle != 0) return impl_->buildSceneHandle;
  if (impl_->activeHandle != 0) return impl_->activeHandle;
  // Objects made before any scene is loaded (tests) live in an untitled scene.
  auto* self = const_cast<World*>(this);
  SceneRec rec{self->impl_->nextSceneHandle++, "Untitled", -1};
  self->impl_->scenes.push_back(rec);
  self->impl_->activeHandle = rec.handle;
  return rec.handle;
}

void World::Register(std::unique_ptr<GameObject> go) { objects_.push_back(std::move(go)); }

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  while (!impl_->pendingAwake.empty()) {
    auto batch = std::move(impl_->pendingAwake);
    impl_->pendingAwake.clear();
    for (auto& ref : batch)
      if (Component* c = ref.get()) AwakeAndEnable(c);
  }
}

void World::AwakeAndEnable(Component* c) {
  if (c->destroyRequested_) return;
  GameObject* go = c->gameObject();
  if (!go->activeInHierarchy() || go->destroyed()) return;
  if (buildDepth_ > 0) {
    impl_->pendingAwake.emplace_back(c);
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enabledState_ && !c->destroyRequested_ && go->activeInHierarchy()) {
    c->enabledState_ = true;
    c->OnEnable();
    if (!c->started_ && !c->pendingStart_) {
      c->pendingStart_ = true;
      impl_->pendingStarts.emplace_back(c);
    }
  }
}

void World::OnComponentAdded(Component* c) {
  components_.push_back(c);
  if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

void World::OnComponentEnabledChanged(Component* c, bool enabled) {
  if (!c->awoken_) return;  // Awake and OnEnable come with the object's activation
  GameObject* go = c->gameObject();
  if (enabled) {
    if (go->activeInHierarchy()) AwakeAndEnable(c);
  } else if (c->enabledState_) {
    c->enabledState_ = false;
    c->OnDisable();
  }
}

void World::OnActivationChanged(GameObject* go, bool nowActive) {
  if (nowActive)
    Activate(go);
  else
    Deactivate(go);
}

void World::Activate(GameObject* go) {
  if (go->destroyed()) return;
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  for (Component* c : comps) AwakeAndEnable(c);
  std::vector<Transform*> kids = go->transform_.children_;
  for (Transform* t : kids)
    if (t->gameObject()->activeSelf_) Activate(t->gameObject());
}

void World::Deactivate(GameObject* go) {
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->enabledState_) {
      c->enabledState_ = false;
      c->OnDisable();
    }
    StopRoutinesOf(c);
  }
  std::vector<Transform*> kids = go->transform_.children_;
  for (Transform* t : kids)
    if (t->gameObject()->activeSelf_) Deactivate(t->gameObject());
}

void World::RunStarts() {
  // Starts may create components that need their own Start before the frame.
  for (int guard = 0; guard < 64 && !impl_->pendingStarts.empty(); ++guard) {
    auto batch = std::move(impl_->pendingStarts);
    impl_->pendingStarts.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->pendingStart_ = false;
      if (c->started_ || c->destroyRequested_) continue;
      if (!c->enabledState_) continue;  // queued again by its next OnEnable
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RequestDestroy(GameObject* go, float delay) {
  if (!go || go->destroyed()) return;
  if (delay > 0) {
    impl_->delayedDestroys.emplace_back(go, Time::time + delay);
    return;
  }
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->destroyRequested_ = true;
    for (auto& c : g->components_) c->destroyRequested_ = true;
    for (Transform* t : g->transform_.children_) mark(t->gameObject());
  };
  mark(go);
  impl_->destroysPending = true;
}

void World::RequestDestroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  impl_->destroysPending = true;
}

void World::MarkDontDestroyOnLoad(GameObject* go) {
  GameObject* root = go->transform_.root()->gameObject();
  std::function<void(GameObject*)> move = [&](GameObject* g) {
    g->dontDestroyOnLoad_ = true;
    g->sceneHandle_ = kSurvivorSceneHandle;
    for (Transform* t : g->transform_.children_) move(t->gameObject());
  };
  move(root);
}

void World::DestroyComponentNow(Component* c) {
  if (c->enabledState_) {
    c->enabledState_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
}

void World::DestroyNow(GameObject* root) {
  // Collect the subtree, parents before children.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (Transform* t : g->transform_.children_) collect(t->gameObject());
  };
  collect(root);
  for (GameObject* g : subtree) {
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps)
      if (c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
      }
  }
  for (GameObject* g : subtree) {
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      StopRoutinesOf(c);
      CancelInvokes(c, nullptr);
    }
  }
  SweepRoutines();
  // Detach the subtree's root from its parent.
  if (Transform* p = root->transform_.parent_) {
    auto& v = p->children_;
    v.erase(std::remove(v.begin(), v.end(), &root->transform_), v.end());
    root->transform_.parent_ = nullptr;
  }
  for (GameObject* g : subtree) {
    g->destroyRequested_ = true;
    g->MarkDead();
    for (auto& c : g->components_) {
      c->destroyRequested_ = true;
      c->MarkDead();
    }
  }
}

void World::Compact() {
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->alive(); }),
                    components_.end());
  for (auto& go : objects_) {
    auto& cs = go->components_;
    if (!go->alive()) continue;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return !c->alive(); }),
             cs.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& g) { return !g->alive(); }),
                 objects_.end());
}

void World::ProcessDestroys() {
  auto& delayed = impl_->delayedDestroys;
  for (auto it = delayed.begin(); it != delayed.end();) {
    if (!it->first) {
      it = delayed.erase(it);
    } else if (Time::time >= it->second) {
      GameObject* g = it->first.get();
      it = delayed.erase(it);
      RequestDestroy(g, 0);
    } else {
      ++it;
    }
  }
  for (int guard = 0; guard < 16 && impl_->destroysPending; ++guard) {
    impl_->destroysPending = false;
    // Whole objects: destroy each marked subtree from its topmost marked object.
    std::vector<GameObject*> roots;
    for (auto& go : objects_) {
      if (!go->alive() || !go->destroyRequested_) continue;
      Transform* p = go->transform_.parent_;
      if (p && p->gameObject()->destroyRequested_) continue;
      roots.push_back(go.get());
    }
    for (GameObject* g : roots)
      if (g->alive()) DestroyNow(g);
    // Single components on surviving objects.
    std::vector<Component*> lone;
    for (Component* c : components_)
      if (c->alive() && c->destroyRequested_ && !c->gameObject()->destroyRequested_) lone.push_back(c);
    for (Component* c : lone) {
      DestroyComponentNow(c);
    }
    SweepRoutines();
    for (Component* c : lone) c->MarkDead();
    Compact();
  }
}

// ---------------------------------------------------------------------------
// Scenes

Scene World::activeScene() const { return sceneByHandle(impl_->activeHandle); }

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
  Scene old = activeScene();
  impl_->activeHandle = handle;
  Events().activeChanged.Emit(old, activeScene());
  return true;
}

void World::QueueLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op, bool background) {
  SceneOp s;
  s.kind = SceneOp::Load;
  s.buildIndex = buildIndex;
  s.mode = mode;
  s.op = std::move(op);
  s.background = background;
  impl_->sceneOps.push_back(std::move(s));
}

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

void World::ProcessSceneOps() {
  if (impl_->sceneOps.empty()) return;
  // Requests made while this frame's operations run wait for the next frame.
  std::vector<SceneOp> ops = std::move(impl_->sceneOps);
  impl_->sceneOps.clear();
  std::vector<SceneOp> keep;
  for (auto& s : ops) {
    if (s.kind == SceneOp::Unload) {
      std::vector<SceneRec> gone;
      for (auto& rec : impl_->scenes)
        if (rec.name == s.name) gone.push_back(rec);
      for (auto& rec : gone) {
        for (auto& go : objects_)
          if (go->alive() && go->sceneHandle_ == rec.handle && !go->transform_.parent_) RequestDestroy(go.get(), 0);
        ProcessDestroys();
        auto& v = impl_->scenes;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const SceneRec& r) { return r.handle == rec.handle; }), v.end());
        if (impl_->activeHandle == rec.handle) impl_->activeHandle = v.empty() ? 0 : v.front().handle;
        Events().unloaded.Emit(Scene{rec.handle, rec.name, rec.buildIndex});
      }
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
    if (s.buildIndex < 0 || s.buildIndex >= static_cast<int>(reg.size())) continue;
    const RegistryEntry entry = reg[s.buildIndex];
    Scene old = activeScene();
    if (s.mode == LoadSceneMode::Single) {
      for (auto& go : objects_)
        if (go->alive() && !go->dontDestroyOnLoad_ && !go->transform_.parent_) RequestDestroy(go.get(), 0);
      ProcessDestroys();
      std::vector<SceneRec> gone = std::move(impl_->scenes);
      impl_->scenes.clear();
      impl_->activeHandle = 0;
      for (auto& rec : gone) Events().unloaded.Emit(Scene{rec.handle, rec.name, rec.buildIndex});
    }
    SceneRec rec{impl_->nextSceneHandle++, entry.name, s.buildIndex};
    impl_->scenes.push_back(rec);
    if (s.mode == LoadSceneMode::Single || impl_->activeHandle == 0) {
      impl_->activeHandle = rec.handle;
      Time::levelLoadTime = Time::time;
    }
    int savedBuild = impl_->buildSceneHandle;
    impl_->buildSceneHandle = rec.handle;
    BeginBuild();
    if (entry.builder) entry.builder();
    impl_->buildSceneHandle = savedBuild;
    EndBuild();
    Scene loaded{rec.handle, rec.name, rec.buildIndex};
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
// The frame

int World::AddHook(FramePhase phase, int order, std::string name, std::function<void()> fn) {
  const int id = impl_->nextHookId++;
  Hook h{id, phase, order, std::move(name), std::move(fn)};
  auto& v = impl_->hooks;
  auto pos = std::upper_bound(v.begin(), v.end(), h, [](const Hook& a, const Hook& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  v.insert(pos, std::move(h));
  return id;
}

void World::RemoveHook(int id) {
  auto& v = impl_->hooks;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Hook& h) { return h.id == id; }), v.end());
}

void World::RunHooks(FramePhase phase) {
  std::vector<std::function<void()>> fns;
  for (auto& h : impl_->hooks)
    if (h.phase == phase) fns.push_back(h.fn);
  for (auto& f : fns) f();
}

void World::ReportFocus(bool focus) { impl_->appEvents.emplace_back(true, focus); }
void World::ReportPause(bool paused) { impl_->appEvents.emplace_back(false, paused); }

void World::RunFixedSteps() {
  impl_->fixedAccumulator += Time::deltaTime;
  const float step = Time::fixedDeltaTime;
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime / step)));
  int steps = 0;
  const float savedDelta = Time::deltaTime;
  while (impl_->fixedAccumulator + 1e-6f >= step && steps < maxSteps) {
    impl_->fixedAccumulator -= step;
    ++steps;
    Time::fixedTime += step;
    Time::inFixedStep = true;
    Time::deltaTime = step;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->enabledState_ && c->started_ && !c->destroyRequested_) c->FixedUpdate();
    }
    RunHooks(FramePhase::FixedStep);
    RunRoutines(false, true);
    Time::inFixedStep = false;
  }
  if (steps == maxSteps) impl_->fixedAccumulator = std::min(impl_->fixedAccumulator, step);
  Time::deltaTime = savedDelta;
}

void World::Frame(float realDeltaSeconds) {
  Time::frameCount++;
  const float real = std::max(0.0f, realDeltaSeconds);
  Time::unscaledDeltaTime = real;
  Time::unscaledTime += real;
  Time::deltaTime = std::min(real, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::smoothDeltaTime = Time::smoothDeltaTime == 0 ? Time::deltaTime : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;

  RunHooks(FramePhase::BeginFrame);
  Input::BeginFrame();
  if (!impl_->appEvents.empty()) {
    auto events = std::move(impl_->appEvents);
    impl_->appEvents.clear();
    for (auto [isFocus, value] : events) {
      std::vector<Component*> comps = components_;
      for (Component* c : comps) {
        if (!c->alive() || !c->enabledState_ || c->destroyRequested_) continue;
        if (isFocus)
          c->OnApplicationFocus(value);
        else
          c->OnApplicationPause(value);
      }
    }
  }
  RunStarts();
  RunFixedSteps();
  RunHooks(FramePhase::BeforeUpdate);
  {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->enabledState_ && c->started_ && !c->destroyRequested_) c->Update();
    }
  }
  RunInvokes();
  RunRoutines(false, false);
  SweepRoutines();
  RunHooks(FramePhase::AfterUpdate);
  {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->enabledState_ && c->started_ && !c->destroyRequested_) c->LateUpdate();
    }
  }
  RunHooks(FramePhase::Render);
  RunRoutines(true, false);
  SweepRoutines();
  ProcessDestroys();
  ProcessSceneOps();
  RunHooks(FramePhase::EndOfFrame);
}

void World::Reset() {
  for (auto& go : objects_)
    if (go->alive() && !go->transform_.parent_) RequestDestroy(go.get(), 0);
  ProcessDestroys();
  for (auto& r : impl_->routines) r->stopped = true;
  SweepRoutines();
  objects_.clear();
  components_.clear();
  auto hooks = std::move(impl_->hooks);
  const int nextHookId = impl_->nextHookId;  // ids stay unique: kept hooks still hold theirs
  impl_ = std::make_unique<Impl>();
  impl_->hooks = std::move(hooks);
  impl_->nextHookId = nextHookId;
  buildDepth_ = 0;
  Time::Reset();
  Input::Reset();
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out, survivors;
  for (auto& go : objects_) {
    if (!go->alive() || go->destroyRequested_ || go->transform_.parent_) continue;
    (go->dontDestroyOnLoad_ ? survivors : out).push_back(go.get());
  }
  out.insert(out.end(), survivors.begin(), survivors.end());
  return out;
}

// ---------------------------------------------------------------------------
// Transform

const std::string& Transform::name() const { return owner_->name; }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  int i = 0;
  for (auto& go : World::Get().objects()) {
    if (go.get() == owner_) return i;
    if (!go->transform()->parent_ && go->sceneHandle() == owner_->sceneHandle()) ++i;
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order follows creation
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part && !c->owner_->destroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = localMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  return parent_->localToWorldMatrix().MultiplyPoint(localPosition);
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vec3 Transform::eulerAngles() const {
  Vec3 e = localEulerAngles;
  for (const Transform* p = parent_; p; p = p->parent_) e += p->localEulerAngles;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  localEulerAngles = parent_ ? world - parent_->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
  return s;
}

Vec3 Transform::TransformDirection(Vec3 local) const {
  return Mat4::RotateEuler(eulerAngles()).MultiplyVector(local);
}

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::World) {
    SetPosition(position() + delta);
  } else {
    SetPosition(position() + TransformDirection(delta));
  }
}

void Transform::Rotate(Vec3 eulerDelta, Space) { localEulerAngles += eulerDelta; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Cannot make '" + owner_->name + "' a child of its own descendant.");
    return;
  }
  bool wasActive = owner_->activeInHierarchy();
  Vec3 wp = position();
  Vec3 we = eulerAngles();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    std::function<void(GameObject*, int, bool)> setScene = [&](GameObject* g, int h, bool ddol) {
      g->sceneHandle_ = h;
      g->dontDestroyOnLoad_ = ddol;
      for (Transform* c : g->transform_.children_) setScene(c->gameObject(), h, ddol);
    };
    setScene(owner_, newParent->owner_->sceneHandle_, newParent->owner_->dontDestroyOnLoad_);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetEulerAngles(we);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  bool nowActive = owner_->activeInHierarchy();
  if (wasActive != nowActive) World::Get().OnActivationChanged(owner_, nowActive);
}

Mat4 Mat4::InverseAffine() const {
  // Invert the 3x3 part, then the translation.
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  if (std::fabs(det) < 1e-12f) return r;
  const float inv = 1.0f / det;
  r.m[0][0] = A * inv;
  r.m[1][0] = -(b * i - c * h) * inv;
  r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = B * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[2][1] = -(a * f - c * d) * inv;
  r.m[0][2] = C * inv;
  r.m[1][2] = -(a * h - b * g) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  Vec3 t{m[3][0], m[3][1], m[3][2]};
  Vec3 it = r.MultiplyVector(t);
  r.m[3][0] = -it.x;
  r.m[3][1] = -it.y;
  r.m[3][2] = -it.z;
  return r;
}

// ---------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() {
  // Components first: their destructors may still look at the object.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& w = World::Get();
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* go = owned.get();
  go->sceneHandle_ = parent ? parent->gameObject()->sceneHandle_ : w.currentSceneHandleForNewObjects();
  if (parent) {
    go->dontDestroyOnLoad_ = parent->gameObject()->dontDestroyOnLoad_;
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
  }
  w.Register(std::move(owned));
  return go;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool before = activeInHierarchy();
  activeSelf_ = value;
  bool after = activeInHierarchy();
  if (before != after && !destroyRequested_) World::Get().OnActivationChanged(this, after);
}

void GameObject::AttachComponent(Component* c) { World::Get().OnComponentAdded(c); }

bool GameObject::SendMessage(std::string_view operation, bool requireReceiver) {
  bool any = false;
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->alive() && !c->destroyRequested_ && c->HasOperation(operation)) {
      c->CallOperation(operation);
      any = true;
    }
  if (!any && requireReceiver)
    Log::Warning("SendMessage " + std::string(operation) + " has no receiver on '" + name + "'.");
  return any;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Get();
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : w.RootObjects()) {
      if (root->name != first) continue;
      Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (auto& go : w.objects())
    if (go->alive() && !go->destroyRequested_ && go->name == nameOrPath && go->activeInHierarchy()) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (auto& go : World::Get().objects())
    if (go->alive() && !go->destroyRequested_ && go->tag == t && go->activeInHierarchy()) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (auto& go : World::Get().objects())
    if (go->alive() && !go->destroyRequested_ && go->tag == t && go->activeInHierarchy()) out.push_back(go.get());
  return out;
}

// ---------------------------------------------------------------------------
// Component

Component::~Component() = default;

std::string Component::typeName() const { return Demangle(typeid(*this).name()); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (go_) World::Get().OnComponentEnabledChanged(this, value);
}

void Component::Expose(std::string operation, std::function<void()> fn) { operations_[std::move(operation)] = std::move(fn); }

bool Component::HasOperation(std::string_view operation) const { return operations_.find(operation) != operations_.end(); }

bool Component::CallOperation(std::string_view operation) {
  auto it = operations_.find(operation);
  if (it == operations_.end()) return false;
  auto fn = it->second;  // the call may replace the entry
  fn();
  return true;
}

void Component::Invoke(const std::string& operation, float delaySeconds) {
  if (!HasOperation(operation)) {
    Log::Error("Trying to Invoke method: " + typeName() + "." + operation + " couldn't be called.");
    return;
  }
  Component* self = this;
  World::Get().Schedule(this, operation, delaySeconds, 0, [self, operation] { self->CallOperation(operation); });
}

void Component::Invoke(const std::string& operation, float delaySeconds, std::function<void()> fn) {
  World::Get().Schedule(this, operation, delaySeconds, 0, std::move(fn));
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float repeatRate) {
  if (!HasOperation(operation)) {
    Log::Error("Trying to Invoke method: " + typeName() + "." + operation + " couldn't be called.");
    return;
  }
  Component* self = this;
  World::Get().Schedule(this, operation, delaySeconds, std::max(repeatRate, 1e-4f),
                        [self, operation] { self->CallOperation(operation); });
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float repeatRate, std::function<void()> fn) {
  World::Get().Schedule(this, operation, delaySeconds, std::max(repeatRate, 1e-4f), std::move(fn));
}

void Component::CancelInvoke(const std::string& operation) { World::Get().CancelInvokes(this, &operation); }
void Component::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& operation) const { return World::Get().IsInvoking(this, &operation); }
bool Component::IsInvoking() const { return World::Get().IsInvoking(this, nullptr); }

Coroutine Component::StartCoroutine(Task task) { return Coroutine(World::Get().StartRoutine(this, std::move(task))); }
void Component::StopCoroutine(const Coroutine& routine) {
  if (routine) World::Get().StopRoutine(routine.id());
}
void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }
int Component::runningCoroutines() const { return World::Get().RoutinesOf(this); }

void Destroy(GameObject* object, float delaySeconds) { World::Get().RequestDestroy(object, delaySeconds); }
void Destroy(Component* component) { World::Get().RequestDestroy(component); }
void DontDestroyOnLoad(GameObject* object) {
  if (object) World::Get().MarkDontDestroyOnLoad(object);
}

// ---------------------------------------------------------------------------
// Templates

Template::Template(std::string name, std::function<void(GameObject& root)> build)
    : data_(std::make_shared<TemplateData>(TemplateData{std::move(name), std::move(build)})) {}

const std::string& Template::name() const {
  static const std::string empty;
  return data_ ? data_->name : empty;
}

Template Template::Of(const GameObject* built) { return built ? Template(built->origin()) : Template(); }

GameObject* Template::Instantiate(Transform* parent) const {
  if (!data_) {
    Log::Error("Instantiate: the template is empty.");
    return nullptr;
  }
  World& w = World::Get();
  w.BeginBuild();
  GameObject* root = GameObject::Create(data_->name, parent);
  root->origin_ = data_;
  if (data_->build) data_->build(*root);
  w.EndBuild();
  return root;
}

GameObject* Template::Instantiate(Vec3 position, Vec3 eulerAngles, Transform* parent) const {
  if (!data_) {
    Log::Error("Instantiate: the template is empty.");
    return nullptr;
  }
  World& w = World::Get();
  w.BeginBuild();
  GameObject* root = GameObject::Create(data_->name, parent);
  root->origin_ = data_;
  if (data_->build) data_->build(*root);
  root->transform()->SetPosition(position);
  root->transform()->SetEulerAngles(eulerAngles);
  w.EndBuild();
  return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) { return t.Instantiate(parent); }
GameObject* Instantiate(const Template& t, Vec3 position, Vec3 eulerAngles, Transform* parent) {
  return t.Instantiate(position, eulerAngles, parent);
}

namespace {
GameObject* CopyOf(GameObject* original, Transform* parent, const Vec3* position, const Vec3* euler) {
  if (!original || !original->origin()) {
    Log::Error("Instantiate: '" + (original ? original->name : std::string("null")) + "' was not made from a template.");
    return nullptr;
  }
  World& w = World::Get();
  w.BeginBuild();  // the copy's Awake waits until its fields match the original
  GameObject* copy = Template::Of(original).Instantiate(parent);
  copy->name = original->name;
  copy->tag = original->tag;
  copy->layer = original->layer;
  Transform* t = copy->transform();
  t->localPosition = original->transform()->localPosition;
  t->localEulerAngles = original->transform()->localEulerAngles;
  t->localScale = original->transform()->localScale;
  if (position) t->SetPosition(*position);
  if (euler) t->SetEulerAngles(*euler);
  copy->SetActive(original->activeSelf());
  w.EndBuild();
  return copy;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) { return CopyOf(original, parent, nullptr, nullptr); }
GameObject* Instantiate(GameObject* original, Vec3 position, Vec3 eulerAngles, Transform* parent) {
  return CopyOf(original, parent, &position, &eulerAngles);
}

// ---------------------------------------------------------------------------
// SceneManager facade

bool Scene::isLoaded() const {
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
