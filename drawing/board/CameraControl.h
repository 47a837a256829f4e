#pragma once
// Panning and zooming the board's camera.
//
// CameraZoom: two fingers pinch (apart = closer), the mouse wheel, and held
// zoom buttons change a target view size, clamped to `cameraScope`; the
// camera eases towards it.
// CameraDrag: with the Hand tool (or the right mouse button) the view follows
// the finger, flings a little on release and never leaves the range that the
// zoom opens up (none at the initial size).
#include "engine/core/Object.h"

namespace lumo {
class Camera;
}

namespace lumo::drawing {

class GameManager;

class CameraZoom : public Component {
 public:
  Vec2 cameraScope{2, 5};  // smallest and largest view size
  float speed = 5;
  bool enableWheelZoom = true;
  static constexpr float factor = 0.01f;
  static inline float currentOrthographicSize = 5;
  static inline bool pinchRunning = false;
  float initialSize = 5;
  Ref<Camera> zoomCamera;  // default: the camera on this object
  Ref<GameManager> gameManager;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Zoom buttons, bound to their press and release.
  void ZoomInPressed();
  void ZoomInReleased();
  void ZoomOutPressed();
  void ZoomOutReleased();
  void ResetZoom();
  std::string typeName() const override { return "CameraZoom"; }

 private:
  bool HandTool() const;
  int held_ = 0;  // -1 zoom in held, +1 zoom out held
};

class CameraDrag : public Component {
 public:
  float speed = 10;
  float maxSpeed = 10;
  static constexpr float releaseFactor = 5;
  static inline bool touchBegan = false;
  static inline bool isRunning = false;
  static inline bool isCameraDraging = false;
  Ref<Camera> dragCamera;  // default: the camera on this object
  Ref<GameManager> gameManager;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // Where the camera comes to rest if nothing else moves it: where it eases
  // towards, inside the range the zoom being eased to opens up.
  Vec2 RestingPosition() const;
  std::string typeName() const override { return "CameraDrag"; }

 private:
  Vec2 Range() const;
  Vec2 Point() const;
  void Begin();
  void Move();
  void Release();
  Vec2 current_, previous_, first_, offset_;
  float startSize_ = 5;
  bool rightDrag_ = false;
  bool wasPinching_ = false;
};

}  // namespace lumo::drawing
