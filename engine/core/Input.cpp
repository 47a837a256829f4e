/*
 * Turns queued events into the input state of one frame. The Feed calls only append to a pending
 * list in one shared static state; BeginFrame() clears the per-frame flags and then replays the
 * list in order, setting positions, held buttons and the down and up flags. Queries read that
 * state, so a fed event shows only after the next BeginFrame(). Call it once per frame, before
 * input is read: a second call wipes the down and up flags of the first.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace lumo {
namespace {

// One record serves all kinds: pos is a position for Move and TouchEv but an offset for Scroll,
// and phase matters to TouchEv alone. The Feed calls fill it by position, so the field order
// matters.
struct PendingEvent {
  enum Kind { Move, Button, Key, TouchEv, Scroll } kind;
  int a = 0;  // button, key, finger
  bool down = false;
  TouchPhase phase = TouchPhase::Began;
  Vec2 pos;
};

struct InputState {
  Vec2 mouse;
  Vec2 scroll;
  // held lasts across frames; pressed and released are cleared by each BeginFrame().
  std::array<bool, 3> held{}, pressed{}, released{};
  std::array<bool, static_cast<int>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
  std::vector<Touch> touches;
  std::vector<PendingEvent> pending;
};

InputState& S() {
  static InputState s;
  return s;
}

int K(KeyCode k) { return static_cast<int>(k); }

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  std::string n(name);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (n == "escape" || n == "esc" || n == "back") return KeyCode::Escape;
  if (n == "space") return KeyCode::Space;
  if (n == "return" || n == "enter") return KeyCode::Return;
  if (n == "backspace") return KeyCode::Backspace;
  if (n == "tab") return KeyCode::Tab;
  if (n == "left" || n == "leftarrow") return KeyCode::LeftArrow;
  if (n == "right" || n == "rightarrow") return KeyCode::RightArrow;
  if (n == "up" || n == "uparrow") return KeyCode::UpArrow;
  if (n == "down" || n == "downarrow") return KeyCode::DownArrow;
  // Relies on A to Z being consecutive in KeyCode: "c" gives A + 2, which is C. The digits below
  // need the same of Alpha0 to Alpha9.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(K(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<KeyCode>(K(KeyCode::Alpha0) + (n[0] - '0'));
  return KeyCode::None;
}

Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().released[b]; }
// Count equals the array size, so it would index one past the end; None is not a key.
bool Input::GetKey(KeyCode k) { return k != KeyCode::None && k != KeyCode::Count && S().keyHeld[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k != KeyCode::None && k != KeyCode::Count && S().keyDown[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k != KeyCode::None && k != KeyCode::Count && S().keyUp[K(k)]; }

bool Input::anyKey() {
  auto& s = S();
  return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
         std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
  auto& s = S();
  return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
         std::any_of(s.pressed.begin(), s.pressed.end(), [](bool b) { return b; });
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range returns a default Touch, whose phase is Began and finger is 0, so check
// touchCount() rather than the result.
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  return (i >= 0 && i < static_cast<int>(t.size())) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::BeginFrame() {
  auto& s = S();
  s.pressed = {};
  s.released = {};
  s.keyDown = {};
  s.keyUp = {};
  s.scroll = {};
  // Touches that ended last frame go away; the rest hold still until they move.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  s.touches.end());
  // Reset before the replay, so a finger without an event this frame reports no movement.
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  auto events = std::move(s.pending);
  // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly
  // before new events are queued.
  s.pending.clear();
  for (const PendingEvent& e : events) {
    switch (e.kind) {
      case PendingEvent::Move: s.mouse = e.pos; break;
      // Wheel events within a frame add up: two of (0, 1) give (0, 2).
      case PendingEvent::Scroll: s.scroll += e.pos; break;
      case PendingEvent::Button:
        if (e.a < 0 || e.a >= 3) break;
        // Flags are set on a change against held, so repeated down events give one press. Down and
        // up in the same frame set both pressed and released and leave held false, so a quick
        // click is not lost.
        if (e.down && !s.held[e.a]) s.pressed[e.a] = true;
        if (!e.down && s.held[e.a]) s.released[e.a] = true;
        s.held[e.a] = e.down;
        break;
      case PendingEvent::Key:
        // Index 0 is KeyCode::None, so it is rejected along with anything outside the enum.
        if (e.a <= 0 || e.a >= K(KeyCode::Count)) break;
        if (e.down && !s.keyHeld[e.a]) s.keyDown[e.a] = true;
        if (!e.down && s.keyHeld[e.a]) s.keyUp[e.a] = true;
        s.keyHeld[e.a] = e.down;
        break;
      case PendingEvent::TouchEv: {
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.a; });
        if (e.phase == TouchPhase::Began || it == s.touches.end()) {
          if (it == s.touches.end()) {
            s.touches.push_back(Touch{e.a, e.pos, {}, TouchPhase::Began});
          } else {
            *it = Touch{e.a, e.pos, {}, TouchPhase::Began};
          }
        } else {
          it->deltaPosition = e.pos - it->position;
          it->position = e.pos;
          // A touch that began this frame keeps Began until the next frame.
          if (!(it->phase == TouchPhase::Began && e.phase == TouchPhase::Moved)) it->phase = e.phase;
        }
        break;
      }
    }
  }
}

void Input::FeedPointerMove(Vec2 position) { S().pending.push_back({PendingEvent::Move, 0, false, {}, position}); }
void Input::FeedPointerButton(int button, bool down) { S().pending.push_back({PendingEvent::Button, button, down, {}, {}}); }
void Input::FeedKey(KeyCode key, bool down) { S().pending.push_back({PendingEvent::Key, K(key), down, {}, {}}); }
void Input::FeedScroll(Vec2 delta) { S().pending.push_back({PendingEvent::Scroll, 0, false, {}, delta}); }

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
  auto& s = S();
  s.pending.push_back({PendingEvent::TouchEv, fingerId, false, phase, position});
  // The first finger also works the primary pointer, as on phones.
  bool first = s.touches.empty() || s.touches.front().fingerId == fingerId;
  if (first) {
    // These follow the touch event in the queue, so the next BeginFrame() shows the touch and the
    // pointer change in the same frame.
    FeedPointerMove(position);
    if (phase == TouchPhase::Began) FeedPointerButton(0, true);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) FeedPointerButton(0, false);
  }
}

// Drops queued events and held keys as well, without reporting any of them as released.
void Input::Reset() { S() = InputState{}; }

}  // namespace lumo
