// CSimRandom.h - the simulator's only source of randomness.
//
// A seeded SplitMix64 sequence for choices made in order (latency jitter,
// faults), and a stateless hash for values that must not depend on the order
// in which they are asked for (sensor noise at a given time step): a run with
// the same seed and the same clock always gives the same bytes.
#pragma once

#include <cstdint>

namespace adapter_sim {

class CSimRandom {
 public:
  explicit CSimRandom(uint64_t seed = 0) : state_(seed) {}
  void Seed(uint64_t seed) { state_ = seed; }
  uint64_t Next();
  // Uniform in [0, n); 0 for n <= 0.
  int32_t Below(int32_t n);
  // True with the given chance per thousand.
  bool Permille(int32_t chance);

  // Order-free noise: a value in [-1, 1] for (seed, channel, step).
  static double Noise(uint64_t seed, uint32_t channel, uint64_t step);
  static uint64_t Mix(uint64_t v);

 private:
  uint64_t state_;
};

}  // namespace adapter_sim
