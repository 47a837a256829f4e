#pragma once
// The snake game's letters: the letter holder, whose index names the letter
// clip the snake plays on eating, and the letter food that shows a random
// letter on a world label.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class TextMesh;
}

namespace lumo::arcade {

// The snake game's letter holder (the letter food sets which clip it plays).
class lettremng : public Component {
 public:
  int indx = 0;
  std::string Psbin;  // the last clip played
  // Plays the letter's clip ("001" to "028", the built-in letter names) at half volume.
  void playsound();
  std::string typeName() const override { return "lettremng"; }
};

// The snake game's letter food: a random letter on a world label.
class LettreApple : public Component {
 public:
  std::string Lettre;
  std::vector<std::string> LettreList;
  Ref<TextMesh> Lettre3d;
  Ref<lettremng> ltr;
  int indx = 0;
  void Start() override;
};

}  // namespace lumo::arcade
