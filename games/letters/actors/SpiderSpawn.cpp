/*
 * Wakes the web's spiders by counting frames, and writes the elapsed game time to a label until
 * the SetTimer preference turns nonzero.
 */
#include "games/letters/actors/SpiderSpawn.h"

#include <cmath>

#include "content/Keys.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::letters {

std::string SpiderClockText(float seconds) {
  // Rounding comes before the split: 59.6 becomes 60 and reads "1:0". Negative input reads "0:0".
  const long whole = std::lround(std::max(0.0f, seconds));
  return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

void SpawnerSpiders::Start() {
  if (Spider1) Spider1->SetActive(true);
}

void SpawnerSpiders::Update() {
  ++Timer_;
  if (Timer_ == 20 && Spider2) Spider2->SetActive(true);
  if (Timer_ == 35 && Spider3) Spider3->SetActive(true);
}

void SpiderSpawn::Awake() { spiderSpawn = this; }

void SpiderSpawn::Start() {
  t = 0;
  // A flag left set from before would keep FixedUpdate from writing the clock.
  PlayerPrefs::SetInt(keys::SetTimer, 0);
  StartTime = Time::time;
  SpawnerSpiders::Start();
}

void SpiderSpawn::FixedUpdate() {
  if (PlayerPrefs::GetInt(keys::SetTimer, 0) != 0) return;
  t = Time::time - StartTime;
  GlobalTimer.SetText(SpiderClockText(t));
}

}  // namespace lumo::letters
