#pragma once
// Asynchronous routines as C++20 coroutines.
//
//   Task Fetch() {
//     auto req = WebRequest::Get(url);
//     req->Send();
//     co_await WaitDone(req);        // anything with IsDone(): requests, loads
//     co_await WaitForSeconds(1.0f);
//     co_await OtherTask();          // runs a nested routine to its end
//   }
//
// Keep temporaries with destructors out of co_await expressions (a lambda
// that captures a shared_ptr, a std::string built in place): GCC 12 destroys
// some of them twice. Await the helpers here, or a named awaitable.
//   StartCoroutine(Fetch());
//
// A routine belongs to the component that started it. It is stopped (its frame
// destroyed, so its locals such as web requests are released) when the
// component's object is deactivated or destroyed, or by StopCoroutine.
// Routines resume on the main thread: after Update for frame, time and
// condition waits, after rendering for EndOfFrame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace lumo {

class Component;
struct Routine;

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, FixedUpdate };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // Seconds / Realtime: resume when the clock reaches it
  int64_t sinceFrame = 0;           // never resume in the frame the wait began
  std::function<bool()> condition;  // Until
};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Routine* routine = nullptr;
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a Task runs it as a nested routine; the caller resumes when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// One running top-level routine: its coroutine chain and what it waits for.
struct Routine {
  uint64_t id = 0;
  Component* owner = nullptr;
  Task::Handle root;
  std::coroutine_handle<> leaf;  // innermost suspended frame, resumed next
  WaitState wait;
  bool finished = false;
  bool stopped = false;
  bool running = false;
  ~Routine() {
    if (root) root.destroy();
  }
};

// Handle returned by StartCoroutine, used to stop one routine.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

namespace detail {
void Suspend(Task::Handle h, WaitState state);
int64_t CurrentFrame();
double ScaledNow();
double RealNow();
}  // namespace detail

// --- awaitables ---------------------------------------------------------------

// Resume in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::Suspend(h, {WaitKind::NextFrame, 0, detail::CurrentFrame(), {}}); }
  void await_resume() const noexcept {}
};

// Resume at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::Suspend(h, {WaitKind::EndOfFrame, 0, -1, {}}); }
  void await_resume() const noexcept {}
};

// Resume after the next fixed step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::Suspend(h, {WaitKind::FixedUpdate, 0, -1, {}}); }
  void await_resume() const noexcept {}
};

// Seconds of scaled time: stops while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    detail::Suspend(h, {WaitKind::Seconds, detail::ScaledNow() + seconds, detail::CurrentFrame(), {}});
  }
  void await_resume() const noexcept {}
};

// Seconds of unscaled time: runs on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    detail::Suspend(h, {WaitKind::Realtime, detail::RealNow() + seconds, detail::CurrentFrame(), {}});
  }
  void await_resume() const noexcept {}
};

// Resume in the first frame (after the current one) in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    detail::Suspend(h, {WaitKind::Until, 0, detail::CurrentFrame(), condition});
  }
  void await_resume() const noexcept {}
};

// Resume once `target->IsDone()` holds (web requests, scene loads). Takes the
// pointer by reference so that the co_await expression makes no temporary.
template <class T>
struct WaitForDone {
  std::shared_ptr<T> target;
  bool await_ready() const noexcept { return !target || target->IsDone(); }
  void await_suspend(Task::Handle h) const {
    std::shared_ptr<T> t = target;
    detail::Suspend(h, {WaitKind::Until, 0, detail::CurrentFrame(), [t] { return t->IsDone(); }});
  }
  void await_resume() const noexcept {}
};
template <class T>
WaitForDone<T> WaitDone(const std::shared_ptr<T>& target) {
  return WaitForDone<T>{target};
}

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

}  // namespace lumo
