#pragma once
// One seedable generator for the whole app. Range(int, int) excludes the upper
// bound; Range(float, float) includes both bounds.
#include <cstdint>
#include <random>

namespace lumo {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // 0..1, both included
  static std::mt19937_64& Engine();
};

}  // namespace lumo
