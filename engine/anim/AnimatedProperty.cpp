/*
 * Keeps a single table of float accessors and searches it by property name and component; a hit
 * comes back as a Bound, which pairs the component with its table entry.
 */
#include "engine/anim/AnimatedProperty.h"

namespace lumo {

namespace {
const std::string kEmpty;
}

const std::string& AnimatedProperty::Bound::name() const { return entry_ ? entry_->name : kEmpty; }

std::deque<AnimatedProperty::Entry>& AnimatedProperty::Entries() {
  static std::deque<Entry> entries;  // a deque: Bound keeps pointers into it
  return entries;
}

void AnimatedProperty::Add(Entry e) {
  for (Entry& old : Entries()) {
    // Overwritten in place, so a Bound that already points at this entry uses the new accessors.
    if (old.name == e.name && old.type == e.type) {
      old.matches = std::move(e.matches);
      old.get = std::move(e.get);
      old.set = std::move(e.set);
      return;
    }
  }
  Entries().push_back(std::move(e));
}

AnimatedProperty::Bound AnimatedProperty::Find(GameObject* go, std::string_view name) {
  if (!go) return {};
  // Component order decides first, then order of registration.
  for (Component* c : go->GetComponents<Component>()) {
    for (const Entry& e : Entries())
      if (e.name == name && e.matches(*c)) return Bound(c, &e);
  }
  return {};
}

bool AnimatedProperty::IsRegistered(std::string_view name) {
  for (const Entry& e : Entries())
    if (e.name == name) return true;
  return false;
}

}  // namespace lumo
