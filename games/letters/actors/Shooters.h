#pragma once
// The shooters of the spider and robin hood scenes: a gun and a bow that aim
// at the child's finger and fire at every press.
//
// A press fires wherever it lands in the game's world, on a letter object as
// well (the shot flies to the letter the child tapped); presses on the
// interface (the bar's home button, the result panel) do not fire.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "games/common/actors/SpriteButtons.h"

namespace lumo {
class Camera;
}

namespace lumo::letters {

// A press of the primary pointer button in this frame that is not on an interface control.
bool PressInTheWorld();
// The primary pointer button held, not on an interface control.
bool HeldInTheWorld();
// Degrees about the view axis that turn the x axis from `from` towards `to`.
float AngleTowards(Vec3 from, Vec3 to);

// Turns its object so that its x axis points at the pointer.
class PlayerAimWeapon : public Component {
 public:
  void Update() override;
  std::string typeName() const override { return "PlayerAimWeapon"; }
};

// A gun: it points at the pointer and, 0.2 s after each press, fires a copy
// of its bullet from the shoot point along the gun's x axis.
class ShootScript : public Component {
 public:
  Ref<GameObject> gun;        // turned towards the pointer (this object when unset)
  float direction_x = 0, direction_y = 0;
  Template Bullet;
  float BulletSpeed = 10;    // the impulse given to the bullet (with a mass of 1: units per second)
  Ref<GameObject> shootpoint; // where bullets start (the gun when unset)
  Ref<GameObject> Arm;        // turned with the gun, when there is one
  float BulletLife = 2;      // a bullet goes after this many seconds
  std::string shotSound;     // a clip played with each shot (none when empty)

  void Shoot();
  void ArmMove();
  // Bullets fired so far.
  int fired() const { return fired_; }

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "ShootScript"; }

 private:
  int fired_ = 0;
};

// A gun that fires while the primary pointer button is held in the game's
// world, at most one shot each `timeBetweenFiring` seconds, each 0.2 s after
// it was asked for. It turns so that its y axis points at the pointer, and
// its shots fly along that axis.
class shooting : public Component {
 public:
  Ref<Camera> mainCam;            // the main camera when unset
  float mousePos_x = 0, mousePos_y = 0, mousePos_z = 0;  // the pointer in world units
  Template bullet;
  Ref<GameObject> bulletTransform;  // where shots start (this object when unset)
  bool canFire = true;
  float timer = 0;                // seconds since the last shot, while it cannot fire
  float timeBetweenFiring = 0.3f;
  float BulletSpeed = 10;         // the impulse given to a shot (with a mass of 1: units per second)
  float BulletLife = 2;           // a shot goes after this many seconds

  void Shoot();
  int fired() const { return fired_; }

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "shooting"; }

 private:
  int fired_ = 0;
};

// A bow: 0.2 s after each press an arrow leaves it along its x axis, or the
// other way (the arrow mirrored) when the archer faces left (x scale -1).
class BowScript : public Component {
 public:
  float LaunchForce = 14;  // the impulse given to the arrow (with a mass of 1: units per second)
  Template Arrow;
  Ref<GameObject> target;   // the archer, whose x scale tells the facing
  std::string shotSound;    // a clip played with each shot (none when empty)

  void Shoot();
  int fired() const { return fired_; }

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "BowScript"; }

 private:
  int fired_ = 0;
};

// An arrow in flight: it turns along its path and goes 2 s after it starts.
class arrow : public Component {
 public:
  Ref<GameObject> Arrow;  // the arrow's own object (itself when unset)
  void Start() override;
  void Update() override;
  std::string typeName() const override { return "arrow"; }
};

}  // namespace lumo::letters
