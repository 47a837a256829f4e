#pragma once
// What every letter game scene has, built once: the frame of every game scene
// (games/common/scene/GameFrame.h: camera, world, background, music, the way
// home, the panel canvas), the bar with the letter of the game, the clock and
// the two tallies, and the members of its families from the catalogue: the
// tracker, the spawner and the result panel, linked to each other. A game's
// own file adds its letter object, its actors and its art.
//
//   void BuildBalloonGame() {
//     GameScene s = MakeGameScene("balloon", {"games/balloon_background", Color::Hex(0x8FD8FF)});
//     MakeLetterHolder(s, Template("Balloon", [](GameObject& root) { ... }), {0, -6.9f}, 6.6f);
//   }
#include <span>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "games/common/scene/GameFrame.h"
#include "games/common/scene/WorldArt.h"
#include "games/letters/Catalogue.h"

namespace lumo {
class Text;
class TextMesh;
class SpriteRenderer;
}  // namespace lumo

namespace lumo::games {
class ResultPanel;
}

namespace lumo::letters {

struct LetterGame;
struct AnswerRow;
class AnswerButton;
class LetterTracker;
class LetterSpawner;

struct GameScene {
  const LetterGame* game = nullptr;
  GameObject* world = nullptr;    // parent of the game's world objects
  Transform* hud = nullptr;       // interface canvas over the world
  LetterTracker* tracker = nullptr;
  LetterSpawner* spawner = nullptr;
  games::ResultPanel* panel = nullptr;
  Text* clock = nullptr;
  Text* right = nullptr;
  Text* wrong = nullptr;
  Text* letter = nullptr;  // the letter of the game (the one chosen on the letter page)
  GameObject* music = nullptr;  // the object playing the game's music
};

GameScene MakeGameScene(const char* key, const games::GameSceneLook& look);

// --- world helpers (units: 1 = 100 reference pixels; MakeWorldNode, MakeSprite in GameFrame.h) ---

// MakeWorldLetter, MakePuff, MakeShine: games/common/scene/WorldArt.h.

// --- letter objects ------------------------------------------------------------------

// What every letter object of a game looks like: its looks (one is shown), the
// box the child taps, where its letter and its answer's star or cross go.
struct LetterObjectLook {
  std::span<const char* const> looks;  // the sprites of Sp1, Sp2, ...
  Vec2 size;                           // of each look, units
  Vec2 hit;                            // the tap box
  Vec2 hitOffset{0, 0};
  Vec2 letterAt{0, 0};                 // on the body
  float letterHeight = 1;
  Vec2 markAt{0, 0};                   // the star of a right answer, the cross of a wrong one
  float markSize = 1;
};

// Gives `root` the answer button of `row` (of class `B`, the row's member
// class) and the parts every letter object has: a button and a box to be
// tapped, a voice for the letter sound, its body ("Body", the button's Spider)
// with the looks and the letter, the star and the cross. The game adds its
// Effect and its motion.
void BuildLetterObject(GameObject& root, AnswerButton& button, const LetterObjectLook& look);
template <class B = AnswerButton>
B* MakeLetterObject(const AnswerRow& row, GameObject& root, const LetterObjectLook& look) {
  B* button = static_cast<B*>(row.Add(root));
  BuildLetterObject(root, *button, look);
  return button;
}

// The node a game's letter objects are made under, "SpiderParents" (where
// the answer buttons of a batch find their batch), at `at`: the spawner makes
// `letterObject` there, each moved along x by a random offset within
// `range` (along y in the witch game).
GameObject* MakeLetterHolder(const GameScene& s, Template letterObject, Vec2 at, float range);
// A batch game's: every object at the node itself (the game places it by its
// place in the batch), with the game's batch container (its spawner row's).
GameObject* MakeBatchHolder(const GameScene& s, Template letterObject);

}  // namespace lumo::letters
