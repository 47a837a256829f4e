#pragma once
// A multicast event with RAII subscriptions. A Subscription unsubscribes when it
// is destroyed or reset, so a component that keeps its subscription as a field
// never leaves a dangling listener behind.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lumo {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : impl_(std::make_shared<Impl>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler h) {
    uint64_t id = ++impl_->nextId;
    impl_->handlers.push_back({id, std::make_shared<Handler>(std::move(h))});
    std::weak_ptr<Impl> weak = impl_;
    return Subscription([weak, id] {
      if (auto impl = weak.lock()) {
        auto& v = impl->handlers;
        v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
      }
    });
  }

  // Handlers may subscribe or unsubscribe while the event is raised; a handler
  // removed during the call is not called afterwards.
  void Emit(Args... args) {
    auto snapshot = impl_->handlers;
    for (auto& e : snapshot) {
      bool still = std::any_of(impl_->handlers.begin(), impl_->handlers.end(),
                               [&](const Entry& x) { return x.id == e.id; });
      if (still) (*e.fn)(args...);
    }
  }

  std::size_t listenerCount() const { return impl_->handlers.size(); }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<Handler> fn;
  };
  struct Impl {
    std::vector<Entry> handlers;
    uint64_t nextId = 0;
  };
  std::shared_ptr<Impl> impl_;
};

}  // namespace lumo
