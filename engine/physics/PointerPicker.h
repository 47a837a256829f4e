#pragma once
// World objects under the pointer: the interface event system asks the
// physics world which objects' 2D colliders contain a world point, so taps,
// drags and hovers reach world objects as they reach interface objects.
//
// The physics world installs the picker by itself when it starts (if the
// event system has none yet). Objects marked with a PointerTarget (no
// collider) are still found.
#include <vector>

#include "engine/core/Math.h"

namespace lumo {

class GameObject;

// Topmost first: nearest the camera (lowest z), then the latest made. One
// entry per object; triggers count, every layer counts.
std::vector<GameObject*> PickWorldObjects(Vec2 worldPoint);
// Hands PickWorldObjects to the event system. False when the interface
// library is not part of the build.
bool InstallPointerPicker();

}  // namespace lumo
