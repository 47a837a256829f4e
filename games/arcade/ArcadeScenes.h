#pragma once
// Registers the arcade games' scenes from their catalogue (Catalogue.h): the
// words section "SceneKalimat" with the train "TrainGame" and its replay hop
// "Reload", the mole's letter choice "MoleMenu" and its game
// "MoleGame", the snake "Snk", and the small arcade games; and their tiles
// in the games section. A scene still to come is the app's "coming soon"
// screen under its own name and title; any other is built by the scene file
// that registers its builder (a row's scene that no file builds is an error).
namespace lumo::arcade {

void RegisterScenes();

}  // namespace lumo::arcade
