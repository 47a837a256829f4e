/*
 * Draws from one Mersenne Twister shared by all callers, seeded from the clock on first use; after
 * InitState, the same order of calls repeats the same sequence.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace lumo {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 gen(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return gen;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns its lower bound without advancing the generator.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, so Range(0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // 24 random bits over the closed interval, so both ends can be drawn.
  uint64_t bits = Engine()() >> 40;
  // The divisor is the largest 24-bit value, so u can be exactly 1.
  double u = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace lumo
