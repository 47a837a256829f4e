#pragma once
// 2D colliders: box, circle, edge (a polyline) and polygon (any simple
// polygon, concave ones are cut into convex pieces). Shapes are in the
// object's local space: offset, size, radius and points scale with the
// object's transform.
//
// A collider belongs to the nearest Rigidbody2D on its object or above it;
// with none it is static (a fixed body of its own that follows its object
// when code moves it). Enabling the component or activating its object adds
// it to the world; disabling removes it and ends its contacts. Fields may be
// changed at any time; the shape follows at the next step or query.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

class b2Body;
class b2Fixture;

namespace lumo {

namespace detail {
// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The largest stretch of a unit length (for circle radii).
  float MaxScale() const;
};
// Convex pieces in a body's frame, ready for Box2D.
struct ShapeList {
  struct Circle { Vec2 center; float radius; };
  struct Polygon { std::vector<Vec2> points; float radius; };  // convex, 3..8 points
  struct Edge { Vec2 a, b; float radius; };
  std::vector<Circle> circles;
  std::vector<Polygon> polygons;
  std::vector<Edge> edges;
  // Adds a convex outline; too small or flat outlines are dropped (false).
  bool AddConvex(const std::vector<Vec2>& points, float radius);
  void AddEdge(Vec2 a, Vec2 b, float radius);
};
}  // namespace detail

class Collider2D : public Component {
 public:
  Vec2 offset{0, 0};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;

  Collider2D();
  ~Collider2D() override;

  // The object's tag and layer, as trigger and collision code reads them.
  const std::string& tag() const { return gameObject()->tag; }
  bool CompareTag(std::string_view t) const { return gameObject()->CompareTag(t); }
  int layer() const { return gameObject()->layer; }

  // The body it moves with, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // Whether the world point lies inside (false while not in the world).
  bool OverlapPoint(Vec2 point) const;
  // Axis-aligned bounds in world units: (min, max).
  std::pair<Vec2, Vec2> bounds() const;
  // Touching `other` as of the last step.
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = Physics2D::AllLayers) const;
  // In the world now (enabled on an active object).
  bool inWorld() const { return body_ != nullptr; }
  // Creation order, the tie-break of query results.
  uint64_t sequence() const { return sequence_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shapes in the collider's local space mapped by `toBody`.
  virtual void BuildShapes(const detail::Affine2& toBody, detail::ShapeList& out) const = 0;
  // Everything that shapes the collider besides the transform, to notice changes.
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;

 private:
  friend class PhysicsWorld;
  b2Body* body_ = nullptr;     // the body its fixtures are on
  bool ownsBody_ = false;      // a static body of its own
  Ref<Rigidbody2D> attached_;  // the body's owner, if any
  std::vector<b2Fixture*> fixtures_;
  std::vector<float> shapeKey_;
  bool appliedTrigger_ = false;
  int appliedLayer_ = 0;
  float appliedFriction_ = 0, appliedBounciness_ = 0;
  Vec2 syncedPos_;
  float syncedAngle_ = 0;
  uint64_t sequence_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  float edgeRadius = 0;  // rounds the corners, growing the box by this much

 protected:
  void BuildShapes(const detail::Affine2& toBody, detail::ShapeList& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void BuildShapes(const detail::Affine2& toBody, detail::ShapeList& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

// A line through `points` (at least two), solid from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius = 0;

 protected:
  void BuildShapes(const detail::Affine2& toBody, detail::ShapeList& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

// A filled simple polygon through `points` (either winding, concave allowed).
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

 protected:
  void BuildShapes(const detail::Affine2& toBody, detail::ShapeList& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace lumo
