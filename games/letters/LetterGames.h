#pragma once
// The letter games register themselves with the app: their scenes, their
// buttons on the letter page, and the hop "MainMenu" by which most of their
// result panels go back to the letter page. Kept reports are sent again when
// the app starts.
namespace lumo::letters {

void RegisterScenes();

}  // namespace lumo::letters
