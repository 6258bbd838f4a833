#pragma once
// The random source; seeded in tests so that runs repeat.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = std::random_device{}()) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    // A whole number in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(gen_);
    }
    // A float in [lo, hi].
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

}  // namespace engine
