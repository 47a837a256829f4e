#pragma once
// Named float properties that clips and tweens can drive.
//
// Transform values, tint colour (through Colorable) and the active flag are
// built in. Anything else a component wants animated, such as an image's fill
// amount or a canvas group's alpha, is registered here once per component type:
//
//   AnimatedProperty::Register<Image>("fillAmount",
//       [](const Image& i) { return i.fillAmount; },
//       [](Image& i, float v) { i.fillAmount = v; });
//
// A clip curve or a tween that names "fillAmount" then drives the first
// component of its target object that has that property. Registering the same
// name for the same type again replaces the accessors.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Object.h"

namespace lumo {

class AnimatedProperty {
 public:
  struct Entry {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<bool(const Component&)> matches;
    std::function<float(const Component&)> get;
    std::function<void(Component&, float)> set;
  };

  // A property found on one component; safe to keep: it reads as invalid once
  // the component is destroyed.
  class Bound {
   public:
    Bound() = default;
    Bound(Component* c, const Entry* e) : component_(c), entry_(e) {}
    bool valid() const { return entry_ && component_.get(); }
    explicit operator bool() const { return valid(); }
    float Get() const { return valid() ? entry_->get(*component_.get()) : 0.0f; }
    void Set(float v) const {
      if (valid()) entry_->set(*component_.get(), v);
    }
    Component* component() const { return component_.get(); }
    const std::string& name() const;

   private:
    Ref<Component> component_;
    const Entry* entry_ = nullptr;
  };

  template <class T>
  static void Register(std::string name, std::function<float(const T&)> get, std::function<void(T&, float)> set) {
    static_assert(std::is_base_of_v<Component, T>, "animated properties live on components");
    Entry e;
    e.name = std::move(name);
    e.type = std::type_index(typeid(T));
    e.matches = [](const Component& c) { return ComponentCast<T>(&c) != nullptr; };
    e.get = [g = std::move(get)](const Component& c) { return g(static_cast<const T&>(c)); };
    e.set = [s = std::move(set)](Component& c, float v) { s(static_cast<T&>(c), v); };
    Add(std::move(e));
  }

  // The named property on the first component of `go` that has it.
  static Bound Find(GameObject* go, std::string_view name);
  static bool IsRegistered(std::string_view name);

 private:
  static void Add(Entry e);
  static std::deque<Entry>& Entries();
};

}  // namespace lumo
