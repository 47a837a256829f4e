#pragma once
// What every game scene has, built once: the camera over its world (one unit
// is 100 reference pixels, (0, 0) the middle of the screen), the sound
// player, the game's music (kept across the loads of its own scene where the
// game says so), the world with its background, the interface canvas over
// it, the way home (the bar's `Home` and the device's back key) and the
// canvas that holds the result panel. A game area builds its own scene on it:
// the letter games' frame (games/letters/scenes/GameScene.h) adds the bar,
// the tracker, the spawner and the panel of the game's catalogue row.
//
//   GameFrame f = MakeGameFrame("BaloonGame", {"games/balloon_background"});
//   ... the game's bar on f.hud, its objects under f.world ...
//   MakeWayHome(f.hud, "MainScene");
//   Transform* panels = MakePanelHost();
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class SpriteRenderer;
}  // namespace lumo

namespace lumo::games {

struct GameSceneLook {
  const char* background;           // 1920 x 1080 sprite behind the world
  Color sky = Color::Hex(0x8FD8FF);
  const char* music = "Backgroud music1";
  float musicVolume = 0.5f;
  // The music plays on when the child plays again: it survives the load of
  // its own game scene, and any other load takes it (the stream games').
  bool keepsAcrossLoads = false;
};

struct GameFrame {
  GameObject* world = nullptr;  // parent of the game's world objects ("World", with its "Background")
  Transform* hud = nullptr;     // interface canvas over the world ("Hud")
  GameObject* music = nullptr;  // the object playing the game's music ("GameMusic")
};

// Camera, sound player, music, world and interface canvas of the game scene `scene`.
GameFrame MakeGameFrame(const char* scene, const GameSceneLook& look);
// The bar's `Home` button (top left of `hud`) and the device's back key
// ("BackKey"), both loading `leaveTo`.
void MakeWayHome(Transform* hud, const char* leaveTo);
// The canvas "Panels" over everything, where a game's result panel goes.
Transform* MakePanelHost();

// --- world helpers (units: 1 = 100 reference pixels) ------------------------------

GameObject* MakeWorldNode(const std::string& name, GameObject* parent, Vec2 at, float z = 0);
// A sprite drawn `size` units large (pixelsPerUnit 100), sorted by `order`;
// `pivot` (fractions of the sprite from its lower-left) is the point at `at`
// that it turns about.
SpriteRenderer* MakeSprite(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 at,
                           Vec2 size, int order = 0, Vec2 pivot = {0.5f, 0.5f});

// Plays the game's music while the scene lives, and stops it when the scene goes.
class GameMusic : public Component {
 public:
  std::string track;
  float volume = 0.5f;
  void Start() override;
  void OnDestroy() override;
  std::string typeName() const override { return "GameMusic"; }
};

}  // namespace lumo::games
