#pragma once
// Pointer, touch and key input for the current frame. Backends (SDL, the
// scripted driver) feed events; components read the state. Positions are in
// pixels of the 1920 x 1080 reference screen, origin at the lower-left corner.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace lumo {

enum class KeyCode {
  None, Escape, Space, Return, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};
KeyCode KeyCodeFromName(std::string_view name);  // "escape", "space", "left", "a", ... ; None if unknown

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static Vec2 mousePosition();
  // Wheel movement of this frame (notches; y > 0 away from the user).
  static Vec2 mouseScrollDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // The device back key arrives as Escape.
  static bool backPressed() { return GetKeyDown(KeyCode::Escape); }

  // --- feeding (backends and driver) ---
  static void BeginFrame();  // start of a frame: clear the this-frame flags
  static void FeedPointerMove(Vec2 position);
  static void FeedPointerButton(int button, bool down);
  static void FeedKey(KeyCode key, bool down);
  static void FeedScroll(Vec2 delta);
  // Touches also drive the primary pointer (button 0) for the first finger.
  static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
  static void Reset();
};

}  // namespace lumo
