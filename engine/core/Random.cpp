// xoshiro128** seeded through splitmix32; the facade over the current world's source.
#include "engine/core/Random.h"

namespace engine {
namespace {

// Advances x in place as well as returning a mixed word, so the four calls in Seed get four
// different words out of one seed.
uint32_t SplitMix(uint32_t& x) {
  uint32_t z = (x += 0x9e3779b9u);
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  return z ^ (z >> 16);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

RandomSource gDefault;
// Never null, since SetCurrentRandom turns null into gDefault; the facade dereferences it
// unchecked. It does not own the source, which must outlive its installation.
RandomSource* gCurrent = &gDefault;

}  // namespace

void RandomSource::Seed(uint32_t seed) {
  for (auto& s : _s) s = SplitMix(seed);
}

uint32_t RandomSource::NextU32() {
  const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
  // Taken before the steps below overwrite _s[1]; reordering them changes every sequence a seed
  // gives.
  const uint32_t t = _s[1] << 9;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 11);
  return result;
}

float RandomSource::Value() {
  // 24 bits over 2^24 - 1 steps reach 1.0 exactly.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
  float t = Value();
  return min + (max - min) * t;
}

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because max - min can overflow int. Range(-2, 3) has span 5; a draw of 13 leaves
  // 3, giving 1.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

glm::vec3 RandomSource::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // The ball fills about 52% of the cube, so a point takes about two tries and the number of
    // draws consumed varies.
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

void SetCurrentRandom(RandomSource* source) { gCurrent = source != nullptr ? source : &gDefault; }
RandomSource& CurrentRandom() { return *gCurrent; }

void Random::InitState(uint32_t seed) { gCurrent->Seed(seed); }
float Random::Value() { return gCurrent->Value(); }
float Random::Range(float min, float max) { return gCurrent->Range(min, max); }
int Random::Range(int min, int max) { return gCurrent->Range(min, max); }
glm::vec3 Random::InsideUnitSphere() { return gCurrent->InsideUnitSphere(); }

}  // namespace engine
