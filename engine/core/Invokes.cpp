// Delayed and repeating calls, in scaled time.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

using namespace world_internal;

// ---------------------------------------------------------------------------
// Delayed calls

void World::Schedule(Component* owner, const std::string& name, double delay, float repeat, std::function<void()> fn) {
  auto inv = std::make_shared<Invocation>();
  inv->owner = owner;
  // The flag is held apart from the owner, so RunInvokes() can tell that the component is gone
  // without touching it.
  inv->ownerLife = owner->life();
  inv->name = name;
  // A negative delay counts as zero.
  inv->due = Time::time + std::max(0.0, delay);
  inv->repeat = repeat;
  inv->fn = std::move(fn);
  inv->seq = impl_->nextInvokeSeq++;
  impl_->invokeHeap.push_back(std::move(inv));
  std::push_heap(impl_->invokeHeap.begin(), impl_->invokeHeap.end(), InvocationLater{});
}

void World::CancelInvokes(Component* owner, const std::string* name) {
  // Only marks the entries, since removing them here would break the heap order; RunInvokes()
  // discards them when they reach the front.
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
  // Calls queued during this pass have a sequence number of at least passSeq and wait for a later
  // pass, so a zero-delay call that schedules itself cannot loop forever.
  const uint64_t passSeq = impl_->nextInvokeSeq;
  while (!heap.empty()) {
    // This copy keeps the invocation alive after pop_back(), while its function runs.
    std::shared_ptr<Invocation> top = heap.front();
    if (!top->cancelled && (top->due > Time::time || top->seq >= passSeq)) break;
    std::pop_heap(heap.begin(), heap.end(), InvocationLater{});
    heap.pop_back();
    if (top->cancelled || !*top->ownerLife || top->owner->destroyRequested_) continue;
    // Queued again before the function runs, so the function can cancel its own repetition. The
    // next time counts from due, not from now: due 1.0, repeat 0.5, run at 1.02 gives 1.5.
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

}  // namespace lumo
