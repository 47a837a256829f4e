#pragma once
// What every letter game scene has, built once: the camera and its world (one
// unit is 100 reference pixels, (0, 0) the middle of the screen), the game's
// background and music, the bar with the way home, the letter of the game, the
// clock and the two tallies, and the members of its families from the
// catalogue: the tracker, the spawner and the result panel, linked to each
// other. A game's own file adds its letter object, its actors and its art.
//
//   void BuildBalloonGame() {
//     GameScene s = MakeGameScene("balloon", {"games/balloon_background", Color::Hex(0x8FD8FF)});
//     s.spawner->fish = Template("Balloon", [](GameObject& root) { ... });
//     s.spawner->fishesParent = MakeWorldNode("SpiderParents", s.world, {0, -6.4f});
//   }
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class Text;
class TextMesh;
class SpriteRenderer;
}  // namespace lumo

namespace lumo::letters {

struct LetterGame;
class AnswerButton;
class LetterTracker;
class LetterSpawner;
class ResultPanel;

struct GameSceneLook {
  const char* background;           // 1920 x 1080 sprite behind the world
  Color sky = Color::Hex(0x8FD8FF);
  const char* music = "Backgroud music1";
  float musicVolume = 0.5f;
};

struct GameScene {
  const LetterGame* game = nullptr;
  GameObject* world = nullptr;    // parent of the game's world objects
  Transform* hud = nullptr;       // interface canvas over the world
  LetterTracker* tracker = nullptr;
  LetterSpawner* spawner = nullptr;
  ResultPanel* panel = nullptr;
  Text* clock = nullptr;
  Text* right = nullptr;
  Text* wrong = nullptr;
  Text* letter = nullptr;  // the letter of the game (the one chosen on the letter page)
};

GameScene MakeGameScene(const char* key, const GameSceneLook& look);

// --- world helpers (units: 1 = 100 reference pixels) ------------------------------

GameObject* MakeWorldNode(const std::string& name, GameObject* parent, Vec2 at, float z = 0);
// A sprite drawn `size` units large (pixelsPerUnit 100), sorted by `order`.
SpriteRenderer* MakeSprite(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 at,
                           Vec2 size, int order = 0);
// A letter drawn in the world: `height` units tall, dark with a white rim.
TextMesh* MakeWorldLetter(const std::string& name, GameObject* parent, Vec2 at, float height, int order = 10,
                          Color colour = Color::Hex(0x3D2C5E));

// The marks of an answered letter object, hidden until its answer: its burst
// (`Effect`: an optional cloud puff and three sparkles above it), the star of
// a right answer (`happyStar`) and the cross of a wrong one (`MadStar`).
struct AnswerMarks {
  Vec2 mark{0, 0.3f};          // where the star or the cross shows
  float star = 1.5f;           // the star's size; the cross is 0.8 of it
  float sparklesY = 1.0f;      // the row of sparkles above the object's middle
  float sparklesApart = 1.1f;
  float sparklesZigzag = 0;    // the middle sparkle this much lower
  float sparkleSize = 0.5f;
  Vec2 puff{0, 0};             // the cloud puff's size (0: none)
  float puffY = 0;
};
void AddAnswerMarks(GameObject& root, AnswerButton& button, const AnswerMarks& marks);

// Plays the game's music while the scene lives, and stops it when the scene goes.
class GameMusic : public Component {
 public:
  std::string track;
  float volume = 0.5f;
  void Start() override;
  void OnDestroy() override;
  std::string typeName() const override { return "GameMusic"; }
};

}  // namespace lumo::letters
