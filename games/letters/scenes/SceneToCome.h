#pragma once
// A game whose scene is not built yet opens the app's "coming soon" screen
// under its own name and title; its loader and start panel on the letter page
// already work. Each game's file in scenes/ replaces this with its scene.
namespace lumo::letters {

void BuildSceneToCome(const char* key);

}  // namespace lumo::letters
