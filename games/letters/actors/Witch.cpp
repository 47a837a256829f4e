#include "games/letters/actors/Witch.h"

#include <cmath>

namespace lumo::letters {

void WitchController::Awake() {
  witchController = this;
  Expose("lighting", [this] { lighting(); });
  Expose("LightningOff", [this] { LightningOff(); });
}

void WitchController::Start() {
  if (Lightinig) Lightinig->SetActive(false);
}

// A tap while the bolt still shows keeps it a full second from that tap.
void WitchController::lighting() {
  if (!Lightinig) return;
  Lightinig->SetActive(true);
  Aim();
  CancelInvoke("LightningOff");
  Invoke("LightningOff", 1);
}

void WitchController::lightingAt(Vec3 target) {
  aimed_ = true;
  target_ = target;
  lighting();
}

void WitchController::LightningOff() {
  if (Lightinig) Lightinig->SetActive(false);
  aimed_ = false;
}

void WitchController::LateUpdate() {
  if (Lightinig && Lightinig->activeSelf()) Aim();
}

void WitchController::Aim() {
  if (!aimed_ || !Lightinig || boltLength <= 0) return;
  Transform* bolt = Lightinig->transform();
  const Vec3 from = wand ? wand->transform()->position() : transform()->position();
  const Vec3 d = target_ - from;
  // The bolt lives in the world, not under the witch: her facing must not mirror it.
  bolt->SetPosition({from.x, from.y, bolt->position().z});
  bolt->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * kRad2Deg});
  Vec3 s = bolt->localScale;
  s.x = Vec2(d.x, d.y).magnitude() / boltLength;
  bolt->localScale = s;
}

}  // namespace lumo::letters
