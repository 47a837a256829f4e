#pragma once
// The spider game's web comes alive: its spiders climb in one after another
// (the first at start, the second in the 20th frame, the third in the 35th),
// and SpiderSpawn runs the game's own clock, which stops once a result panel
// sets the preference "SetTimer".
#include <string>

#include "engine/core/Object.h"
#include "games/common/core/Label.h"

namespace lumo::letters {

class SpawnerSpiders : public Component {
 public:
  Ref<GameObject> Spider1, Spider2, Spider3;
  int Timer_ = 0;  // frames since start

  void Start() override;
  void Update() override;
  std::string typeName() const override { return "SpawnerSpiders"; }
};

class SpiderSpawn final : public SpawnerSpiders {
 public:
  static inline Ref<SpiderSpawn> spiderSpawn;
  games::Label GlobalTimer;
  float StartTime = 0;
  float t = 0;  // seconds since start, game time

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  std::string typeName() const override { return "SpiderSpawn"; }
};

// The spider clock's text: whole minutes and seconds without zero fill
// ("0:0", "1:5"). The seconds are rounded, and a minute that rounds up is
// carried, so the clock never shows 60 seconds.
std::string SpiderClockText(float seconds);

}  // namespace lumo::letters
