#pragma once
// What the two picture games add to the family: the pictures and word sounds
// their trackers and the exact photo's cards download, and the scene's
// DisableButtons, which locks every card at once.
#include <string>

#include "engine/core/Object.h"

namespace lumo::letters {

// Locks every button under its object, logging each ("Clicked Button: " and its name).
class DisableButtons : public Component {
 public:
  void LockAll();
  std::string typeName() const override { return "DisableButtons"; }
};

}  // namespace lumo::letters
