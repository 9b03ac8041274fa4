// Random: the seeded random source of the world (xoshiro128** generator), with the ranges
// the game uses. The static facade reads the current world's instance; tests inject a seed.
// Main thread only.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  // Next raw 32 random bits.
  uint32_t NextU32();
  // Float in [0, 1], both ends included.
  float Value();
  // Float in [min, max], both ends included (max < min swaps nothing: the result lies between).
  float Range(float min, float max);
  // Int in [min, max) (half-open); returns min when max <= min.
  int Range(int min, int max);
  // Point inside the unit sphere (rejection sampling).
  glm::vec3 InsideUnitSphere();

 private:
  uint32_t _s[4];
};

class Random {
 public:
  static void InitState(uint32_t seed);
  static float Value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static glm::vec3 InsideUnitSphere();
};

// Installs the generator the facade uses (the world does this); null restores the default.
void SetCurrentRandom(RandomSource* source);
[[nodiscard]] RandomSource& CurrentRandom();

}  // namespace engine
