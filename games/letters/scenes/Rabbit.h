#pragma once
// The rabbit river's actors. Three rows of letter tiles drift across the
// river from right to left; only the row in front of the rabbit answers. A tap
// on one of its tiles makes the rabbit jump onto it; the tile judges its
// letter when the rabbit lands (BtnClickRabbit): a right letter carries the
// rabbit on, a wrong one sinks it back to the start bank, and so does the
// water. The far bank counts a crossing.
//
// The rabbit's collider is off while it is in the air, so what it lands on
// (a tile, the water, the far bank) is what its triggers meet.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
class Collider2D;
class Rigidbody2D;
}  // namespace lumo

namespace lumo::letters {

class BoolPoses;
class LetterTracker;
class PlayerControllerRabbit;

// The scene's tags.
namespace rabbit_tags {
inline constexpr const char* kPlayer = "Player";    // the rabbit
inline constexpr const char* kRiver = "River";      // the water
inline constexpr const char* kLettre = "Lettre";    // a letter tile
inline constexpr const char* kWin = "Win";          // the carrots on the far bank
inline constexpr const char* kFinish = "Finish";    // the far bank
inline constexpr const char* kDestroy = "Destroy";  // where tiles leave the river
}  // namespace rabbit_tags

// A river row: every frame it moves to the left by Speed.
class MovingTiles : public Component {
 public:
  float Speed = 2;
  void Update() override;
  std::string typeName() const override { return "MovingTiles"; }
};

// Which row the rabbit must land on next: 1, 2, 3, then 4 (the far bank).
class RiverManager : public Component {
 public:
  Ref<PlayerControllerRabbit> playercontroller;
  int line = 1;
  bool Allows(int row) const { return row == line; }
  void Update() override;
  std::string typeName() const override { return "RiverManager"; }
};

// The rabbit.
class PlayerControllerRabbit : public Component {
 public:
  Ref<RiverManager> riverManager;
  Ref<LetterTracker> arabicCharacter;
  Ref<BoolPoses> animator;  // "IsJumping", "IsDied"
  Ref<Rigidbody2D> rb;
  int Place = 0;  // the order number of the tile it stands on
  float IntialPos_x = 0, IntialPos_y = -4.3f, IntialPos_z = 0;
  float FinishPos_x = 0, FinishPos_y = 2.75f, FinishPos_z = 0;
  Ref<GameObject> SpawnPoint1;
  bool OnRiver = false;
  std::array<Ref<GameObject>, 3> lines;  // line1 .. line3, the rows
  float jumpTime = 0.5f;                 // seconds in the air
  float jumpHeight = 0.9f;               // the top of the arc above the straight way

  // --- the operations the river calls ---
  void backtoidl();  // "IsDied" off
  void backtozero() { Place = 0; }
  void BackToStart();
  void died();
  void initialPostision();
  void FinishPostision();
  void diedSinkLettre();
  void sinkLettre();
  void backtoidle() {}

  // The jumps: onto a tile (it rides the tile once there), or into the river
  // at a point of the row in front of it. False when it cannot jump now.
  bool JumpOnto(GameObject* tile);
  bool JumpInto(Vec2 water);
  // A tile it landed on was right: it may jump on.
  void TileWasRight() { waiting_ = false; }
  // It stands still on a bank or a tile, not sinking, not waiting for a tile's answer.
  bool CanJump() const;
  bool inAir() const { return jumping_; }
  GameObject* standingOn() const;
  // Off the tile it rides (where it stands).
  void Detach();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  std::string typeName() const override { return "PlayerControllerRabbit"; }

 private:
  enum class Where { StartBank, Tile, FarBank, River };
  bool Jump(Vec2 to, GameObject* tile, Where landing);
  void Land();
  void SetRows(float speed);
  void PutOnStartBank();
  void SetCollider(bool on);
  Where where_ = Where::StartBank;
  Where landing_ = Where::StartBank;
  bool jumping_ = false;
  bool waiting_ = false;  // landed on a tile whose answer has not come yet
  bool sinking_ = false;
  float t_ = 0;
  Vec2 from_, to_;
  Ref<GameObject> target_;  // the tile it jumps onto
  Transform* home_ = nullptr;  // its parent off the tiles
};

// On a tile: the tap makes the rabbit jump onto it.
class Movetoriver : public Component {
 public:
  Ref<RiverManager> riverManager;
  Ref<LetterTracker> arabicCharacter;
  Ref<GameObject> Player_;  // the scene object named "Player"
  Ref<GameObject> Parent;   // what the rabbit rides on: the tile
  int line = 1;
  int lineInRiverManager = 1;
  // The rabbit jumps onto the tile (and rides it once it has landed).
  void Makechild();
  // The rabbit's collider comes back on (it has landed).
  void activecollider();
  void waitmoving() {}
  void Awake() override;
  void Update() override { if (riverManager) lineInRiverManager = riverManager->line; }
  std::string typeName() const override { return "Movetoriver"; }
};

// On a tile: its button answers only while its row is the one in front of the rabbit.
class LettreRiverLineManager : public Component {
 public:
  Ref<RiverManager> riverManager;
  int line = 1;
  int lineInRiverManager = 1;
  Ref<Component> Btn;            // the tile's button
  Ref<Component> Movetoriver_;   // the tile's answer button, whose row (Line_) this is
  void Start() override;
  void Update() override;
  std::string typeName() const override { return "LettreRiverLineManager"; }
};

// The water under one stretch of a row: it gives way while a tile floats over it.
class ActivateRiver : public Component {
 public:
  Ref<GameObject> River;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  std::string typeName() const override { return "ActivateRiver"; }

 private:
  int tiles_ = 0;
};

// The water of a row, under its tiles: a tap there makes the rabbit jump in
// (while the row is the one in front of it).
class RiverTap : public Component, public IPointerClickHandler {
 public:
  Ref<RiverManager> riverManager;
  Ref<PlayerControllerRabbit> rabbit;
  int line = 1;
  void OnPointerClick(PointerEventData& e) override;
  std::string typeName() const override { return "RiverTap"; }
};

}  // namespace lumo::letters
