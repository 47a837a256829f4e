#pragma once
// Game time. Scaled time stops when timeScale is 0 (pause): timers, delayed
// calls, physics and scaled waits stop with it; web requests and real-time
// waits do not.
#include <cstdint>

namespace lumo {

struct Time {
  static inline float time = 0;               // scaled seconds since start
  static inline float deltaTime = 0;          // scaled seconds of this frame
  static inline float unscaledTime = 0;       // real seconds since start (driver: simulated)
  static inline float unscaledDeltaTime = 0;
  static inline float fixedDeltaTime = 0.02f; // physics step, scaled time
  static inline float fixedTime = 0;
  static inline float timeScale = 1;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline float smoothDeltaTime = 0;
  static inline float levelLoadTime = 0;      // scaled time when the active scene was loaded
  static inline int64_t frameCount = 0;
  static inline bool inFixedStep = false;

  static float timeSinceLevelLoad() { return time - levelLoadTime; }
  static float realtimeSinceStartup() { return unscaledTime; }
  static void Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = smoothDeltaTime = levelLoadTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace lumo
