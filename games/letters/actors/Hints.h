#pragma once
// Hint arrows that show the child where to look or what to do as a game
// starts, and go a second later. Two names, one behaviour: `HidArrow`,
// `HidArrowParrot`.
#include <string>

#include "engine/core/Object.h"

namespace lumo::letters {

class ArrowHider : public Component {
 public:
  Ref<GameObject> Arrows;  // the arrows (this object when unset)
  void Start() override;
};

template <class Self>
class ArrowHiderMember : public ArrowHider {
 public:
  std::string typeName() const override { return Self::kName; }
};

class HidArrow final : public ArrowHiderMember<HidArrow> {
 public:
  static constexpr const char* kName = "HidArrow";
};
class HidArrowParrot final : public ArrowHiderMember<HidArrowParrot> {
 public:
  static constexpr const char* kName = "HidArrowParrot";
};

}  // namespace lumo::letters
