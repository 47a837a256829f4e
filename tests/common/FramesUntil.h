#pragma once
// Frames run by a deadline in real time, for the tests of every subsystem.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"

namespace lumo::test {

// Frames, with a little real time between them for the network and the
// workers, until `done` holds. It gives up only after `maxFrames` frames and
// `seconds` of real time both: on a loaded machine frames run slower and
// answers and the workers' jobs take longer. False when `done` never held.
inline bool FramesUntil(const std::function<bool()>& done, int maxFrames, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int i = 0; i < maxFrames || std::chrono::steady_clock::now() < deadline; ++i) {
    if (done()) return true;
    World::Get().Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace lumo::test
