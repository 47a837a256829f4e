#pragma once
// The result panels of the memory cards and the jigsaw, built on the result
// panel family of the letter games.
#include "engine/core/Object.h"

namespace lumo::pictures {

class SceneController;
class PuzzleGameManager;

// Inactive until the game opens it.
GameObject* MakeCardResultPanel(Transform* canvas, SceneController* controller);
GameObject* MakePuzzleResultPanel(Transform* canvas, PuzzleGameManager* manager);

}  // namespace lumo::pictures
