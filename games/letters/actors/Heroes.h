#pragma once
// The heroes that follow the child's finger (the car, bee, superman and witch
// games) and the witch's lightning.
//
// Every frame a hero heads for the pointer on its rigid body; when an answer
// is given it punches or casts light: its animator's bools "Punch" and
// "Light", both back to false a second later. The four heroes are one core
// (PointerHero) and a row each: whether the hero turns to face the side of the
// screen it is on, whether it moves along x only (the car hero), and whether
// a hit makes it cast light.
#include <span>
#include <string_view>

#include "engine/core/Object.h"

namespace lumo {
class Animator;
class Rigidbody2D;
}  // namespace lumo

namespace lumo::letters {

struct HeroRow {
  const char* name;
  bool facesItsSide;  // x scale -1 left of the middle, +1 right of it
  bool alongXOnly;    // the car hero: no vertical motion
  bool hitCastsLight;
};

std::span<const HeroRow> HeroRows();
const HeroRow& HeroRowNamed(std::string_view name);

class PointerHero : public Component {
 public:
  explicit PointerHero(const HeroRow& row) : row_(row) {}

  float mousePosition_x = 0, mousePosition_y = 0, mousePosition_z = 0;  // the pointer, world units
  Ref<Rigidbody2D> rb;
  float direction_x = 0, direction_y = 0;  // unit vector from the hero to the pointer
  float moveSpeed = 100;  // units per second at most
  // Near the finger the hero slows down (speed = distance x followRate), so
  // that it comes to rest on the finger instead of passing it back and forth
  // every frame.
  float followRate = 6;
  // The point of the hero (its fist, its wand) that goes to the finger, from
  // its middle as drawn (facing its natural way); mirrored with its facing.
  Vec2 handOffset{0, 0};
  // The hero's middle stays inside these bounds (world units), on the screen.
  Vec2 lowest{-1e9f, -1e9f}, highest{1e9f, 1e9f};
  float xnbr = 0;  // its x position
  Ref<Animator> animator;  // bools "Punch" and "Light"

  void Punch();
  void Light();
  void backtoIdleAfterHover();
  void Hit();

  // The hero waits where it stands until the child first touches the screen
  // (or moves the mouse): before that the pointer is nowhere.
  bool following() const { return following_; }
  const HeroRow& row() const { return row_; }

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return row_.name; }

 private:
  const HeroRow& row_;
  bool following_ = false;
  Vec2 startPointer_;
};

template <class Self>
class HeroMember : public PointerHero {
 public:
  // The running scene's hero of this class.
  static inline Ref<Self> Instance;
  HeroMember() : PointerHero(HeroRowNamed(Self::kName)) {}
  void Awake() override {
    Instance = static_cast<Self*>(this);
    PointerHero::Awake();
  }
};

#define LUMO_HERO(Name)                               \
  class Name final : public HeroMember<Name> {        \
   public:                                            \
    static constexpr const char* kName = #Name;       \
  }
LUMO_HERO(DragMouseMove);
LUMO_HERO(DragMouseMoveBee);
LUMO_HERO(DragMouseMoveSuper);
LUMO_HERO(DragMouseMoveWitch);
#undef LUMO_HERO

// The witch's lightning: hidden when she starts, shown for a second by
// lighting(). `lightingAt` first points the bolt from the wand to what was
// tapped, and keeps it there while she flies on.
class WitchController : public Component {
 public:
  static inline Ref<WitchController> witchController;
  Ref<GameObject> Lightinig;  // the bolt: drawn pointing along its x axis, `boltLength` units long
  Ref<GameObject> wand;        // where the bolt starts (the witch herself when unset)
  float boltLength = 1;

  void lighting();
  void lightingAt(Vec3 target);
  void LightningOff();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  std::string typeName() const override { return "WitchController"; }

 private:
  void Aim();
  bool aimed_ = false;
  Vec3 target_;
};

// The pointer in world units through the main camera (the screen point when there is none).
Vec3 PointerInWorld();

}  // namespace lumo::letters
