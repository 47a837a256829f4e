#pragma once
// Interface events (a button's click, a slider's change) and value properties.
//
// A UIEvent holds two kinds of actions: operations bound in the scene (a named
// operation of a component, kept when listeners are cleared) and listeners
// added at run time, each with an id to remove it by. Operations run first,
// then listeners, each in the order added.
//
// A Property reads and writes like a plain field but runs the owner's code:
//   slider->value = 0.5f;   slider->value += 0.25f;   float v = slider->value;
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {

using ListenerId = uint64_t;

template <class... Args>
class UIEvent {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId AddListener(Fn fn) {
    const ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
    Compact();
  }
  // Clears the run-time listeners; scene-bound operations stay.
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
    Compact();
  }
  void AddOperation(Component* target, std::string operation) { operations_.push_back({Ref<Component>(target), std::move(operation)}); }
  void RemoveAllOperations() { operations_.clear(); }
  int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
  int GetPersistentEventCount() const { return static_cast<int>(operations_.size()); }

  void Invoke(Args... args) {
    auto ops = operations_;
    for (auto& op : ops)
      if (Component* c = op.target.get()) c->CallOperation(op.operation);
    // A listener may add or remove listeners; those removed meanwhile are skipped.
    const uint64_t lastId = nextId_;
    std::vector<ListenerId> ids;
    for (auto& l : listeners_) ids.push_back(l.id);
    ++invoking_;
    for (ListenerId id : ids) {
      if (id > lastId) continue;
      for (auto& l : listeners_)
        if (l.id == id && l.fn) {
          Fn f = l.fn;
          f(args...);
          break;
        }
    }
    --invoking_;
    Compact();
  }

 private:
  void Compact() {
    if (invoking_ > 0) return;
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
  }
  struct Listener {
    ListenerId id;
    Fn fn;
  };
  struct Operation {
    Ref<Component> target;
    std::string operation;
  };
  std::vector<Listener> listeners_;
  std::vector<Operation> operations_;
  ListenerId nextId_ = 0;
  int invoking_ = 0;
};

template <class T>
class Property {
 public:
  Property(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}
  Property(const Property&) = delete;
  Property& operator=(const Property& o) {
    set_(o.get_());
    return *this;
  }
  operator T() const { return get_(); }  // NOLINT
  T get() const { return get_(); }
  Property& operator=(T v) {
    set_(v);
    return *this;
  }
  Property& operator+=(T v) {
    set_(get_() + v);
    return *this;
  }
  Property& operator-=(T v) {
    set_(get_() - v);
    return *this;
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
};

}  // namespace lumo
