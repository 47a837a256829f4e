#pragma once
// Decoration that moves on its own: textures that slide with the game clock,
// things that spin, a thing that takes a random place among its siblings, and
// a list of textures to choose from.
//
// Two small families, each one core and a row per member:
// - scrolling textures (ScrollingTexture): along x (`scrollbackground`, a world
//   renderer; `scrollbackground1`, an interface raw image) or along y
//   (`scrollbackgroundSuper`, the sky the superman hero flies up through). The
//   texture wraps around, so the picture must tile along its axis.
// - spinners (Spinner): `Rotate` turns about y at 100 degrees a second from
//   its starting angles, `rotrot` about y at `speed` (500) degrees a second,
//   `rotatewheel` -45 degrees about the view axis every frame (a wheel).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class Renderer;
class RawImage;
class Texture2D;
}  // namespace lumo

namespace lumo::letters {

// --- scrolling textures ------------------------------------------------------------

struct ScrollRow {
  const char* name;
  bool alongY;
  float speed;  // default: texture widths (heights) per second
};
std::span<const ScrollRow> ScrollRows();
const ScrollRow& ScrollRowNamed(std::string_view name);

class ScrollingTexture : public Component {
 public:
  explicit ScrollingTexture(const ScrollRow& row) : speed(row.speed), row_(row) {}
  float speed;  // texture widths (heights) per second

  void Update() override;
  std::string typeName() const override { return row_.name; }
  const ScrollRow& row() const { return row_; }

 protected:
  // Shows the texture slid by `offset` (0 to 1) along the row's axis.
  virtual void Slide(float offset) = 0;

 private:
  const ScrollRow& row_;
};

// On a world renderer: its material's texture offset.
class ScrollingRenderer : public ScrollingTexture {
 public:
  using ScrollingTexture::ScrollingTexture;
  Ref<Renderer> rend;  // this object's renderer when unset
  void Awake() override;

 protected:
  void Slide(float offset) override;
};

// On an interface raw image: its texture rectangle.
class ScrollingRawImage : public ScrollingTexture {
 public:
  using ScrollingTexture::ScrollingTexture;
  Ref<RawImage> rend;  // this object's raw image when unset
  void Awake() override;

 protected:
  void Slide(float offset) override;
};

template <class Self, class Base>
class ScrollMember : public Base {
 public:
  ScrollMember() : Base(ScrollRowNamed(Self::kName)) {}
};

class scrollbackground final : public ScrollMember<scrollbackground, ScrollingRenderer> {
 public:
  static constexpr const char* kName = "scrollbackground";
};
class scrollbackground1 final : public ScrollMember<scrollbackground1, ScrollingRawImage> {
 public:
  static constexpr const char* kName = "scrollbackground1";
};
class scrollbackgroundSuper final : public ScrollMember<scrollbackgroundSuper, ScrollingRenderer> {
 public:
  static constexpr const char* kName = "scrollbackgroundSuper";
};

// --- spinners ----------------------------------------------------------------------

struct SpinRow {
  const char* name;
  Vec3 axis;       // a unit axis: (0, 1, 0) or (0, 0, 1)
  float speed;     // default degrees a second, or a frame
  bool perFrame;   // `speed` is per frame (of running game time), not per second
};
std::span<const SpinRow> SpinRows();
const SpinRow& SpinRowNamed(std::string_view name);

class Spinner : public Component {
 public:
  explicit Spinner(const SpinRow& row) : speed(row.speed), row_(row) {}
  float speed;
  // Its angles: where it started, then where it has turned to.
  float angle_x = 0, angle_y = 0, angle_z = 0;

  void Start() override;
  void Update() override;
  std::string typeName() const override { return row_.name; }
  const SpinRow& row() const { return row_; }

 private:
  const SpinRow& row_;
};

template <class Self>
class SpinMember : public Spinner {
 public:
  SpinMember() : Spinner(SpinRowNamed(Self::kName)) {}
};

class Rotate final : public SpinMember<Rotate> {
 public:
  static constexpr const char* kName = "Rotate";
};
class rotrot final : public SpinMember<rotrot> {
 public:
  static constexpr const char* kName = "rotrot";
};
class rotatewheel final : public SpinMember<rotatewheel> {
 public:
  static constexpr const char* kName = "rotatewheel";
};

// --- a random place, and a list of textures -------------------------------------------

// Moves its object to a random place 0, 1 or 2 among its siblings when it
// starts (never past the last sibling).
class randomize : public Component {
 public:
  void Start() override;
  std::string typeName() const override { return "randomize"; }
};

// Textures a scene chooses from.
class Datatolist : public Component {
 public:
  std::vector<std::shared_ptr<Texture2D>> TextureList;
  // One of them at random (null when the list is empty).
  std::shared_ptr<Texture2D> Any() const;
  std::string typeName() const override { return "Datatolist"; }
};

}  // namespace lumo::letters
