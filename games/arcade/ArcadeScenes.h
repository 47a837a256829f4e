#pragma once
// Registers the arcade letter games' scenes. Until a game is built, its scene
// is the app's "coming soon" screen under its own name and title: the train
// ("TrainGame", opened from the words section and its replay hop) and the
// snake ("Snk", a tile of the games section).
namespace lumo::arcade {

void RegisterScenes();

}  // namespace lumo::arcade
