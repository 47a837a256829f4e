#pragma once
// What a letter game puts on the letter page: its loader, its start panel
// (the instruction, heard and read, and the play control "Play"), and a sign on
// its button while the set is being fetched, so the child is never left
// looking at nothing. A failed fetch leaves the panel closed; the sign goes
// and the button gives a little shake, and the child can tap again.
#include <functional>

#include "engine/core/Object.h"

namespace lumo::letters {

struct LetterGame;
class LetterLoader;

// Builds the game's loader and start panel under `canvas` (start panels go on
// a canvas of their own, above the page) and returns what a tap on its button
// (`button`) does.
std::function<void()> BuildLetterPageEntry(const LetterGame& game, Transform* canvas, GameObject* button);

// Spins on the game's button while its loader fetches; shakes the button when a
// fetch ended without opening the start panel.
class FetchSign : public Component {
 public:
  Ref<LetterLoader> loader;
  Ref<GameObject> spinner;
  Ref<GameObject> startPanel;
  void Update() override;
  std::string typeName() const override { return "FetchSign"; }

 private:
  bool wasBusy_ = false;
};

}  // namespace lumo::letters
