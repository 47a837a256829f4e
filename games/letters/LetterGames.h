#pragma once
// The letter games register themselves with the app: their scenes, their
// buttons on the letter page, and the hop "MainMenu" by which most result
// panels go back to where their game was opened from (the letter page, a
// picture gallery). Kept reports are sent again when the app starts.
namespace lumo::letters {

void RegisterScenes();

}  // namespace lumo::letters
