// A small pseudo-random generator whose output is fixed by its seed on every machine and with
// every standard library: xoshiro256** seeded through splitmix64, and a uniform integer drawn by
// rejection. (The distributions of <random> are left to each library, so their numbers differ.)
#pragma once

#include <cstdint>

namespace teach {

class Random {
 public:
  explicit Random(std::uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over the four words of the state.
    for (std::uint64_t& word : state_) {
      seed += 0x9E3779B97F4A7C15u;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      word = z ^ (z >> 31);
    }
  }

  // xoshiro256** (Blackman and Vigna, 2018).
  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  // Uniform in [0, n) for n >= 1: draws above the largest multiple of n are thrown away, so
  // that no remainder is favoured.
  std::uint64_t Below(std::uint64_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;  // a multiple of n, or 2^64 - 1 itself
    std::uint64_t x;
    do x = Next();
    while (x >= limit);
    return x % n;
  }

 private:
  static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t state_[4];
};

}  // namespace teach
