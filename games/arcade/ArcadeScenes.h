#pragma once
// Registers the arcade games' scenes from their catalogue (Catalogue.h): the
// words section "SceneKalimat" with the train "TrainGame" and its replay hop
// "Reload", the mole's letter choice "MoleMenu" and its game
// "MoleGame", the snake "Snk". A scene without a builder yet is the app's
// "coming soon" screen under its own name and title.
namespace lumo::arcade {

void RegisterScenes();

}  // namespace lumo::arcade
