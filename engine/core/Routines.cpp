// Asynchronous routines: the coroutine plumbing and how the frame resumes them.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

using namespace world_internal;

// ---------------------------------------------------------------------------
// Coroutine plumbing

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  Routine* r = p.routine;
  // A finished inner task hands control straight to the task awaiting it, which becomes the leaf
  // again. After a stop, including one set by unhandled_exception, the parent is not resumed; only
  // the outermost task marks the routine finished.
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
    // Rethrows the exception in flight so that the handlers below can tell its type.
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
  // The awaited task joins its parent's routine and becomes the leaf, the frame RunRoutines
  // resumes. Returning its handle starts it at once, without waiting for a frame.
  h_.promise().routine = r;
  h_.promise().continuation = parent;
  if (r) {
    r->leaf = h_;
    r->wait = {};
  }
  return h_;
}

// Runs the body up to its first suspension before returning. An id of 0 means nothing was started.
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
  // The body may start further routines and make the list grow, so it is reached through this
  // pointer rather than a list position.
  Routine* raw = r.get();
  impl_->routines.push_back(std::move(r));
  // While this is set, RunRoutines won't re-enter the routine and SweepRoutines won't destroy it,
  // even if its own body stops it.
  raw->running = true;
  raw->leaf.resume();
  raw->running = false;
  if (raw->root.done()) raw->finished = true;
  return raw->id;
}

void World::StopRoutine(uint64_t id) {
  // Only marks the routine; SweepRoutines removes it later, so a routine can stop itself or others
  // while the list is being walked.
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
  // Routines started during this pass are appended beyond n and are not visited until a later
  // pass.
  const std::size_t n = rs.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine* r = rs[i].get();
    if (r->finished || r->stopped || r->running) continue;
    const WaitState& w = r->wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      case WaitKind::FixedUpdate: ready = fixedStep; break;
      // The frame check keeps a wait begun in this frame from ending in the same frame, even if
      // the pass runs again.
      case WaitKind::NextFrame: ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame; break;
      case WaitKind::Seconds:
        ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame && Time::time >= w.until;
        break;
      case WaitKind::Realtime:
        ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame && Time::unscaledTime >= w.until;
        break;
      case WaitKind::Until:
        // The condition is called last, only once the other tests hold; an empty one counts as
        // met.
        ready = !endOfFrame && !fixedStep && Time::frameCount > w.sinceFrame && (!w.condition || w.condition());
        break;
      case WaitKind::None: break;
    }
    if (!ready) continue;
    r->running = true;
    // Must come before resume: the body stores its next wait there, and clearing afterwards would
    // erase it.
    r->wait = {};
    r->leaf.resume();
    r->running = false;
    if (r->root.done()) r->finished = true;
  }
}

void World::SweepRoutines() {
  auto& rs = impl_->routines;
  // A stopped routine that is still running counts as live, because its frame is on the call
  // stack; a later sweep takes it.
  auto live = [](const std::unique_ptr<Routine>& r) { return !(r->finished || r->stopped) || r->running; };
  // Runs several times a frame: most of the time nothing ended, and the
  // partition below would allocate for nothing.
  if (std::all_of(rs.begin(), rs.end(), live)) return;
  // Destroying a frame can run destructors that start or stop routines, so
  // take the dead ones out first and destroy them afterwards.
  std::vector<std::unique_ptr<Routine>> dead;
  auto it = std::stable_partition(rs.begin(), rs.end(), live);
  for (auto j = it; j != rs.end(); ++j) dead.push_back(std::move(*j));
  // The moved-out slots are null and StopRoutine dereferences each entry, so they have to go
  // before any destructor runs.
  rs.erase(it, rs.end());
  dead.clear();
}

}  // namespace lumo
