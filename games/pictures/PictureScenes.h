#pragma once
// Registers the picture games' scenes: the games section "SceneAlaabi", the
// four galleries and the three games.
namespace lumo::pictures {

void RegisterScenes();

void BuildGamesMenu();        // "SceneAlaabi"
void BuildCardGallery();      // "CardssScene"
void BuildPuzzleGallery();    // "PuzzlejigsawScene"
void BuildDifferenceGallery();// "DifferenceScene"
void BuildDrawingGallery();   // "ColoringScene"
void BuildCardGame();         // "CardGame"
void BuildPuzzleGame(bool square);  // "PuzzleGame", "PuzzleGameSquare"
void BuildDifferenceGame();   // "DifferanceGame"

}  // namespace lumo::pictures
