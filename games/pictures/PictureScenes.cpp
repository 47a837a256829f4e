#include "games/pictures/PictureScenes.h"

#include "engine/core/Scene.h"

namespace lumo::pictures {

void RegisterScenes() {
  SceneManager::Register("SceneAlaabi", [] { BuildGamesMenu(); });
  SceneManager::Register("CardssScene", [] { BuildCardGallery(); });
  SceneManager::Register("PuzzlejigsawScene", [] { BuildPuzzleGallery(); });
  SceneManager::Register("DifferenceScene", [] { BuildDifferenceGallery(); });
  SceneManager::Register("ColoringScene", [] { BuildDrawingGallery(); });
  SceneManager::Register("CardGame", [] { BuildCardGame(); });
  SceneManager::Register("PuzzleGame", [] { BuildPuzzleGame(false); });
  SceneManager::Register("PuzzleGameSquare", [] { BuildPuzzleGame(true); });
  SceneManager::Register("DifferanceGame", [] { BuildDifferenceGame(); });
}

}  // namespace lumo::pictures
