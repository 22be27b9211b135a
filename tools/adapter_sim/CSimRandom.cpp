/*
 * Advances a 64-bit state by a fixed odd step and hashes it for draws made in order, while Noise
 * hashes its arguments alone and leaves the state untouched.
 */
#include "tools/adapter_sim/CSimRandom.h"

namespace adapter_sim {

uint64_t CSimRandom::Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t CSimRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  return Mix(state_);
}

int32_t CSimRandom::Below(int32_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>(Next() % static_cast<uint64_t>(n));
}

bool CSimRandom::Permille(int32_t chance) {
  // Both ends are settled without a draw, so they do not shift the sequence later calls see.
  if (chance <= 0) return false;
  if (chance >= 1000) return true;
  return Below(1000) < chance;
}

double CSimRandom::Noise(uint64_t seed, uint32_t channel, uint64_t step) {
  uint64_t h = Mix(seed ^ Mix((static_cast<uint64_t>(channel) << 40) ^ step));
  // 53 random bits to [0, 1), then to [-1, 1).
  double u = static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
  return u * 2.0 - 1.0;
}

}  // namespace adapter_sim
