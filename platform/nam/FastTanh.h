#pragma once

#include <algorithm>

namespace nam
{
// Process-wide switch: while it is on, every activation named "Tanh" uses fastTanh instead of the
// exact function. It may change while models run; each block reads it once.
void setFastTanh (bool enabled) noexcept;
bool isFastTanhEnabled() noexcept;

// A rational approximation of tanh, odd, monotonic and limited to -1..1, within 1e-4 of tanh
// everywhere: x (1 + b x^2 + c x^4) / (1 + d x^2 + e x^4), fitted for the smallest largest error.
struct FastTanhCoefficients
{
    static constexpr float inputLimit = 8.0f; // the rational stays above 1 from 5.3 on; keeps x^4 finite
    static constexpr float b = 0.10179720523f;
    static constexpr float c = 0.00065043433f;
    static constexpr float d = 0.43480343420f;
    static constexpr float e = 0.01262319764f;
};

inline float fastTanh (float x) noexcept
{
    using K = FastTanhCoefficients;
    x = std::min (std::max (x, -K::inputLimit), K::inputLimit);
    const float x2 = x * x;
    const float y = x * (1.0f + x2 * (K::b + x2 * K::c)) / (1.0f + x2 * (K::d + x2 * K::e));
    return std::min (std::max (y, -1.0f), 1.0f);
}
} // namespace nam
