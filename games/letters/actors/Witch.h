#pragma once
// The witch's lightning: hidden when she starts, shown for a second by
// lighting(). `lightingAt` first points the bolt from the wand to what was
// tapped, and keeps it there while she flies on.
#include <string>

#include "engine/core/Object.h"

namespace lumo::letters {

class WitchController : public Component {
 public:
  static inline Ref<WitchController> witchController;
  Ref<GameObject> Lightinig;  // the bolt: drawn pointing along its x axis, `boltLength` units long
  Ref<GameObject> wand;       // where the bolt starts (the witch herself when unset)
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

}  // namespace lumo::letters
