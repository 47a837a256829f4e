// The frame: hooks, fixed steps, the order of one frame, reset.
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

using namespace world_internal;

namespace world_internal {

std::vector<RegistryEntry>& Registry() {
  static std::vector<RegistryEntry> r;
  return r;
}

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

}  // namespace world_internal

World& World::Get() {
  static World* w = new World();  // never destroyed: components may outlive static teardown
  return *w;
}

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;

namespace detail {
const std::vector<Component*>& AllComponents() { return World::Get().components(); }

namespace {
uint64_t removals = 0;
}
uint64_t ComponentRemovals() { return removals; }
void NoteComponentsRemoved() {
  ++removals;
  NoteStructureChanged();
}
uint64_t structureVersion = 1;
uint64_t frozenPass = 0;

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
    const std::size_t n = fixedUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = fixedUpdaters_[i];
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
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = updaters_[i];
      if (c->enabledState_ && c->started_ && !c->destroyRequested_) c->Update();
    }
  }
  RunInvokes();
  RunRoutines(false, false);
  SweepRoutines();
  RunHooks(FramePhase::AfterUpdate);
  {
    const std::size_t n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = lateUpdaters_[i];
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
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  detail::NoteComponentsRemoved();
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

}  // namespace lumo
