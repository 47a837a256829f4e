#pragma once
// The hero that follows the child's finger in the car, bee, superman and witch
// games, and punches or casts light when an answer is given; and the poses
// (bool parameters such as "Punch" and "Light") it and the other actors show.
//
// Four heroes, one core (PointerHero) and a row each: whether it turns to the
// side it is on, whether it moves along x only (the car's), whether a hit
// casts light.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class Rigidbody2D;
}

namespace lumo::letters {

// Bool parameters shown as poses: each pose object is shown while its
// parameter is true; `idle` while none is.
class BoolPoses : public Component {
 public:
  std::map<std::string, Ref<GameObject>, std::less<>> poses;
  Ref<GameObject> idle;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  std::string typeName() const override { return "BoolPoses"; }

 private:
  void Show();
  std::map<std::string, bool, std::less<>> values_;
};

struct HeroRow {
  const char* name;
  bool facesItsSide;    // x scale -1 left of the middle, +1 right of it
  bool alongXOnly;      // the car's hero: no vertical speed
  bool hitCastsLight;   // Hit() casts light (superman, witch)
};

std::span<const HeroRow> HeroRows();

// A body moved only by its hero's velocity: no gravity, no turning, no pushes from others.
Rigidbody2D* AddHeroBody(GameObject* hero);
const HeroRow& HeroRowNamed(std::string_view name);

class PointerHero : public Component {
 public:
  explicit PointerHero(const HeroRow& row) : row_(row) {}
  Vec3 mousePosition;      // the pointer in world units
  Ref<Rigidbody2D> rb;
  float direction_x = 0, direction_y = 0;
  float moveSpeed = 100;   // units per second
  // Within this distance of the finger the hero slows down instead of
  // overshooting (0: always at moveSpeed).
  float arriveRadius = 0;
  // The point of the hero (its fist, its wand) that goes to the finger, from
  // its middle as drawn (facing its natural way); mirrored with its facing.
  Vec2 handOffset{0, 0};
  // The hero's middle stays within these bounds (world units), on the screen.
  Vec2 lowest{-1e9f, -1e9f}, highest{1e9f, 1e9f};
  float xnbr = 0;          // its x position
  Ref<BoolPoses> animator;

  void Punch();
  void Light();
  void Hit();
  void backtoIdleAfterHover();

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return row_.name; }
  const HeroRow& row() const { return row_; }

 private:
  const HeroRow& row_;
};

template <class Self>
class HeroMember : public PointerHero {
 public:
  static inline Ref<Self> Instance;
  HeroMember() : PointerHero(HeroRowNamed(Self::kName)) {}
  void Awake() override {
    Instance = static_cast<Self*>(this);
    PointerHero::Awake();
  }
};

class DragMouseMove final : public HeroMember<DragMouseMove> {
 public:
  static constexpr const char* kName = "DragMouseMove";
};
class DragMouseMoveBee final : public HeroMember<DragMouseMoveBee> {
 public:
  static constexpr const char* kName = "DragMouseMoveBee";
};
class DragMouseMoveSuper final : public HeroMember<DragMouseMoveSuper> {
 public:
  static constexpr const char* kName = "DragMouseMoveSuper";
};
class DragMouseMoveWitch final : public HeroMember<DragMouseMoveWitch> {
 public:
  static constexpr const char* kName = "DragMouseMoveWitch";
};

}  // namespace lumo::letters
