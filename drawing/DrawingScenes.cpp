/*
 * Binds two scene names to their builders, which the lambdas call when invoked.
 */
#include "drawing/DrawingScenes.h"

#include "engine/core/Scene.h"

namespace lumo::drawing {

void RegisterScenes() {
  SceneManager::Register("DrwingGame", [] { BuildColouringBoard(); });
  SceneManager::Register("MyDrawings", [] { BuildMyDrawings(); });
}

}  // namespace lumo::drawing
