/*
 * Picks the backend for the services and keeps one process-wide queue of delayed calls. After adds
 * a call, and Run, hooked into the frame's beginning, takes out those whose time has come and
 * makes them. The queue has no lock, so Deferred must be used from one thread.
 */
#include "engine/service/Service.h"

#include <algorithm>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace lumo::service {

Backend ChooseBackend() {
  const std::string chosen = Settings::Get("LUMO_SERVICES");
  if (chosen == "desktop") return Backend::Desktop;
  if (chosen == "headless") return Backend::Headless;
  PlatformBackend* platform = PlatformBackend::current();
  return platform && !platform->headless() ? Backend::Desktop : Backend::Headless;
}

const char* ToString(Backend backend) { return backend == Backend::Desktop ? "desktop" : "headless"; }

namespace {

struct Call {
  float due;
  std::function<void()> fn;
  const void* owner;
  unsigned long long order;
};

struct Queue {
  std::vector<Call> calls;
  unsigned long long next = 0;
  int hook = 0;
};

Queue& Q() {
  static Queue* q = new Queue();
  return *q;
}

}  // namespace

void Deferred::After(float seconds, std::function<void()> fn, const void* owner) {
  Queue& q = Q();
  // Hooked on first use only: a nonzero id means the frame loop already calls Run. Clear leaves
  // the hook in place.
  if (!q.hook) q.hook = World::Get().AddHook(FramePhase::BeginFrame, 20, "services", [] { Deferred::Run(); });
  q.calls.push_back({Time::unscaledTime + (seconds > 0 ? seconds : 0), std::move(fn), owner, q.next++});
}

void Deferred::Cancel(const void* owner) {
  auto& v = Q().calls;
  std::erase_if(v, [owner](const Call& c) { return c.owner == owner; });
}

std::size_t Deferred::pending() { return Q().calls.size(); }

void Deferred::Run() {
  Queue& q = Q();
  const float now = Time::unscaledTime;
  // A call made from a call waits for the next frame.
  std::vector<Call> due;
  // Due calls leave the queue before one is made, so a callback may change q.calls without
  // upsetting this loop.
  for (auto it = q.calls.begin(); it != q.calls.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = q.calls.erase(it);
    } else {
      ++it;
    }
  }
  // The order asked, not the time due: After(2) then After(1), both due by this frame, run in that
  // order.
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.order < b.order; });
  for (Call& c : due) c.fn();
}

void Deferred::Clear() { Q().calls.clear(); }

}  // namespace lumo::service
