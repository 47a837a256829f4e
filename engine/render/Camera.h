#pragma once
// Orthographic camera. The view is centred on the camera's position;
// orthographicSize is half the view height in world units and the width
// follows the 16:9 reference screen. Screen points are reference pixels
// (1920 x 1080, origin lower-left); viewport points run 0..1.
#include <vector>

#include "engine/core/Object.h"

namespace lumo {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::RGBA8(49, 77, 121);
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;          // cameras draw in ascending depth
  uint32_t cullingMask = ~0u;  // bit per object layer
  bool orthographic = true;    // the engine only draws orthographic views

  static Camera* main();  // the first enabled camera tagged "MainCamera"
  static std::vector<Camera*> allCameras();  // enabled, ascending depth

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // World rectangle the camera sees.
  Rect viewRect() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result: camera z + screen.z
  Vec3 WorldToScreenPoint(Vec3 world) const;   // z of the result: distance in front of the camera
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;
  std::string typeName() const override { return "Camera"; }
};

}  // namespace lumo
