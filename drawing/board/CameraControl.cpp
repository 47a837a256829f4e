/*
 * Turns pinches, the wheel, zoom buttons and pointer drags into a target size and position, to
 * which the camera then eases. Update and the button handlers change the targets; LateUpdate
 * applies the limits and moves the camera. The two components meet in static state: the drag reads
 * the target size to work out how far it may pan, ignores touches while a pinch runs, and is
 * switched on or off by the zoom buttons.
 */
#include "drawing/board/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "drawing/board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace lumo::drawing {

namespace {
bool HandIsCurrent(const GameManager* gm) {
  return gm && gm->currentTool && gm->currentTool->feature == Tool::ToolFeature::Hand;
}
}  // namespace

// --- zoom -------------------------------------------------------------------------

void CameraZoom::Start() {
  if (!zoomCamera) zoomCamera = GetComponent<Camera>();
  if (!zoomCamera) return;
  currentOrthographicSize = zoomCamera->orthographicSize;
  initialSize = currentOrthographicSize;
  pinchRunning = false;
}

bool CameraZoom::HandTool() const { return HandIsCurrent(gameManager.get()); }

void CameraZoom::Update() {
  if (!zoomCamera || !GameManager::pointerInDrawArea) return;
  if (Input::touchCount() >= 2) {
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Last frame's finger distance is rebuilt from the deltas, so it need not be stored: 100
    // apart, then 140, lowers the target by 40 x factor.
    const float before = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Vec2::Distance(a.position, b.position);
    // Fingers moving apart bring the picture closer (a smaller view).
    currentOrthographicSize -= (now - before) * factor;
    pinchRunning = true;
  } else {
    pinchRunning = false;
  }
  if (enableWheelZoom) {
    const float wheel = Input::mouseScrollDelta().y;
    if (wheel != 0) currentOrthographicSize -= (wheel > 0 ? 1.0f : -1.0f) * 1200 * factor * Time::deltaTime;
  }
}

void CameraZoom::LateUpdate() {
  if (!zoomCamera) return;
  // Applied here and not in Update, so that holding a button zooms even while the pointer is off
  // the drawing area.
  if (held_ != 0) currentOrthographicSize += static_cast<float>(held_) * 500 * factor * Time::deltaTime;
  currentOrthographicSize = std::clamp(currentOrthographicSize, cameraScope.x, cameraScope.y);
  float& size = zoomCamera->orthographicSize;
  // The share is capped at 1 so that a long frame cannot overshoot the target.
  size += (currentOrthographicSize - size) * std::min(1.0f, speed * Time::smoothDeltaTime);
  // Easing alone would only creep closer, and BoardBake compares sizes exactly.
  if (std::fabs(size - currentOrthographicSize) < 1e-4f) size = currentOrthographicSize;
}

void CameraZoom::ZoomInPressed() {
  held_ = -1;
  if (HandTool()) CameraDrag::isRunning = false;
}

void CameraZoom::ZoomInReleased() {
  held_ = 0;
  if (HandTool()) CameraDrag::isRunning = true;
}

void CameraZoom::ZoomOutPressed() {
  held_ = 1;
  CameraDrag::isRunning = false;
}

void CameraZoom::ZoomOutReleased() {
  held_ = 0;
  CameraDrag::isRunning = HandTool();
}

void CameraZoom::ResetZoom() { currentOrthographicSize = initialSize; }

// --- drag -------------------------------------------------------------------------

void CameraDrag::Start() {
  if (!dragCamera) dragCamera = GetComponent<Camera>();
  // Release halves speed, so the configured value is kept for Begin to restore.
  maxSpeed = speed;
  startSize_ = dragCamera ? dragCamera->orthographicSize : 5;
  isCameraDraging = false;
  touchBegan = false;
  const Vec3 p = dragCamera ? dragCamera->transform()->position() : Vec3{};
  current_ = previous_ = first_ = p.xy();
  offset_ = {0, 0};
}

Vec2 CameraDrag::Point() const {
  Camera* main = Camera::main();
  const Camera* cam = main ? main : dragCamera.get();
  const Vec2 screen = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  Vec2 world = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)).xy();
  // In the drag camera's units, so that the picture stays under the finger at any zoom.
  if (dragCamera && cam->orthographicSize > 0) world = world * (dragCamera->orthographicSize / cam->orthographicSize);
  return world;
}

// Needs dragCamera. The offset makes the target start at the camera's own position, so that a
// press alone moves nothing.
void CameraDrag::Begin() {
  speed = maxSpeed;
  current_ = previous_ = first_ = Point();
  offset_ = current_ - dragCamera->transform()->position().xy();
  isCameraDraging = true;
}

void CameraDrag::Move() {
  previous_ = current_;
  current_ = Point();
}

void CameraDrag::Release() {
  speed = maxSpeed / 2;
  // Pushing the end point on by the last movement lets the picture glide after the release.
  current_ += (current_ - previous_) * releaseFactor;
  isCameraDraging = false;
}

void CameraDrag::Update() {
  if (!dragCamera) return;
  const bool touch = Input::touchCount() > 0;
  // A release ends the drag wherever the pointer is.
  if (!touch && isCameraDraging && (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1))) {
    Release();
    if (rightDrag_ && Input::GetMouseButtonUp(1)) {
      rightDrag_ = false;
      // The right button drags with any tool, so dragging stays on afterwards only for the hand.
      if (!HandIsCurrent(gameManager.get())) isRunning = false;
    }
  }
  if (!GameManager::pointerInDrawArea) return;
  if (!touch && Input::GetMouseButtonDown(1)) {
    isRunning = true;
    rightDrag_ = true;
    Begin();
  }
  if (!isRunning) return;
  if (touch) {
    const bool pinch = CameraZoom::pinchRunning;
    if (Input::touchCount() == 1 && !pinch) {
      const Touch t = Input::GetTouch(0);
      if (t.phase == TouchPhase::Began) {
        touchBegan = true;
        Begin();
      } else if (t.phase == TouchPhase::Moved) {
        // A move straight after a pinch starts afresh, or the camera would be pulled by the
        // distance from the old press point.
        if (!isCameraDraging || wasPinching_) {
          Begin();
        } else {
          Move();
        }
      } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && isCameraDraging) {
        touchBegan = false;
        Release();
      }
    }
    wasPinching_ = pinch;
  } else {
    if (Input::GetMouseButtonDown(0)) Begin();
    if (isCameraDraging) Move();
  }
}

// The camera may stray from the origin by as much as the target size differs from the starting
// one: from 5 down to 3 allows 2 up or down and 2 x aspect sideways. At the starting size the
// range is zero.
Vec2 CameraDrag::Range() const {
  const float d = std::fabs(startSize_ - CameraZoom::currentOrthographicSize);
  return {d * (dragCamera ? dragCamera->aspect() : 16.0f / 9), d};
}

// The target moves against the pointer: camera at 1, pressed at 3 (offset 2), pointer now at 4
// gives 3 - 1 - 2 = 0.
Vec2 CameraDrag::RestingPosition() const {
  const Vec2 range = Range(), target = first_ - (current_ - first_) - offset_;
  return {std::clamp(target.x, -range.x, range.x), std::clamp(target.y, -range.y, range.y)};
}

void CameraDrag::LateUpdate() {
  if (!dragCamera) return;
  Transform* t = dragCamera->transform();
  Vec3 pos = t->position();
  const Vec2 range = Range();
  const Vec2 target = first_ - (current_ - first_) - offset_;
  Vec2 next = Vec2::Lerp(pos.xy(), target, std::min(1.0f, speed * Time::smoothDeltaTime));
  // Close enough to show no difference (a thousandth of a pixel): land on it.
  if (!isCameraDraging && Vec2::Distance(next, RestingPosition()) < 1e-5f) next = RestingPosition();
  float* axis[2] = {&next.x, &next.y};
  float* first[2] = {&first_.x, &first_.y};
  float* offset[2] = {&offset_.x, &offset_.y};
  const float cur[2] = {current_.x, current_.y};
  const float lim[2] = {range.x, range.y};
  // Each axis is limited alone, so a drag stopped at one edge still slides along the other. With a
  // limit of 2 and the pointer at -5, first becomes -5 and offset -7, which puts the new target at
  // 2.
  for (int i = 0; i < 2; ++i) {
    const float v = std::clamp(*axis[i], -lim[i], lim[i]);
    if (v != *axis[i]) {
      // At the edge: the drag goes on from here, not from where it began.
      *first[i] = cur[i];
      *offset[i] = cur[i] - v;
      *axis[i] = v;
    }
  }
  t->SetPosition({next.x, next.y, pos.z});
}

}  // namespace lumo::drawing
