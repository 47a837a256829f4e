#pragma once
// A link to a label in the scene: an interface Text or a world TextMesh. The
// letter games set letters and tallies on either kind, so their components
// hold the label through this small handle instead of one concrete type.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Textual.h"

namespace lumo::games {

class Label {
 public:
  Label() = default;
  // Any component that is a Textual (Text, TextMesh); others leave the link empty.
  template <class T>
  Label(T* component) {  // NOLINT: set from a Text* or TextMesh* as a plain field
    Set(component);
  }

  template <class T>
  void Set(T* component) {
    if (component && dynamic_cast<Textual*>(static_cast<Component*>(component))) {
      ref_ = Ref<Component>(component);
    } else {
      ref_.reset();
    }
  }

  explicit operator bool() const { return ref_.get() != nullptr; }
  Component* component() const { return ref_.get(); }
  GameObject* gameObject() const { return ref_ ? ref_->gameObject() : nullptr; }

  void SetText(const std::string& text) const {
    if (auto* t = textual()) t->SetText(text);
  }
  std::string GetText() const {
    auto* t = textual();
    return t ? t->GetText() : std::string();
  }

 private:
  Textual* textual() const { return dynamic_cast<Textual*>(ref_.get()); }
  Ref<Component> ref_;
};

}  // namespace lumo::games
