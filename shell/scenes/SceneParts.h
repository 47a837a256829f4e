#pragma once
// Pieces several shell screens share: the title ribbon, the grid of the 28
// letter tiles, the way back (button and device back key) and the notice the
// operator can switch on remotely.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class Button;
}

namespace lumo::shell {

// What every screen starts with: its camera, the sound player (and, for
// screens with background music, the music controller) and a canvas covering
// the screen with the background picture. Returns the canvas.
enum class Music { None, Background };
Transform* MakeScreen(const std::string& background, Color sky, Music music = Music::Background);

// The ribbon across the top with the screen's title.
void MakeHeader(Transform* parent, const std::string& title, float ribbonWidth = 900);

// Seven letter tiles a row, from the top right as Arabic is read. Tile i is
// named by its letter code (D3(i + 1)) and carries an empty label "Lettre".
GameObject* MakeLetterGrid(Transform* parent);
Button* MakeLetterTile(Transform* grid, int index, std::function<void()> onClick);

// A back button at the top right and the device back key, both leading to `scene`.
void MakeWayBack(Transform* parent, const std::string& scene);

// The device back key of a screen with panels: it closes the topmost open
// panel first and runs `otherwise` only when none is open.
struct PanelOnTop {
  Ref<GameObject> panel;       // open while active
  std::function<void()> close;
  std::function<bool()> closable = nullptr;  // null: always
};
void MakeBackKey(std::vector<PanelOnTop> topmostFirst, std::function<void()> otherwise);

// The full-screen notice shown when remote settings switch a scene off; with
// `wayHome`, a button on it leads to the main menu.
GameObject* MakeDisabledPanel(Transform* parent, bool wayHome);

// Remote settings can switch any scene off by its name, so every scene the app
// loads carries the switch (`RemoteManager`) and its notice, on a canvas of its
// own above the scene's. A scene that brings its own switch keeps it.
void InstallRemoteSwitches();

}  // namespace lumo::shell
