// The simulator's random numbers: splitmix64, so that a seed gives the same draws on every
// machine and library (the standard distributions may differ between implementations).
#pragma once

#include <cstdint>

namespace lumicord::devsim {

class CSimRandom {
public:
    explicit CSimRandom(std::uint64_t seed = 0) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // True with probability `share` (0 to 1); draws nothing when the share is 0.
    bool Chance(double share) {
        if (share <= 0)
            return false;
        return static_cast<double>(Next() >> 11) * 0x1.0p-53 < share;
    }
    // A whole number from `low` to `high`, both included.
    int Between(int low, int high) {
        if (high <= low)
            return low;
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }

private:
    std::uint64_t m_state;
};

// The seed of one device: the run's seed mixed with the device's number, so that a device
// draws the same whatever the other devices do.
inline std::uint64_t DeviceSeed(std::uint64_t runSeed, int number) {
    CSimRandom mix(runSeed ^ (static_cast<std::uint64_t>(number) * 0xD1B54A32D192ED03ull));
    return mix.Next();
}

} // namespace lumicord::devsim
