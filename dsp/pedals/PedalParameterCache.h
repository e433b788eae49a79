#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace brekka::dsp
{
// The last arguments a pedal's setParameters applied (switches as 0 or 1), with the pedal's reset
// count at that time, so that an unchanged call costs only the comparisons.
template <std::size_t count> class PedalParameterCache
{
public:
    using Values = std::array<float, count>;

    // True when the arguments must be applied: the first call, the first after a reset, or a changed
    // value (an argument that is not a number counts as unchanged). Stores them when it returns true.
    bool needsUpdate (std::uint64_t resetCount, const Values& arguments) noexcept
    {
        if (valid && resetCount == appliedResetCount && unchanged (arguments))
            return false;
        values = arguments;
        appliedResetCount = resetCount;
        valid = true;
        return true;
    }

private:
    bool unchanged (const Values& arguments) const noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!(arguments[i] == values[i] || std::isnan (arguments[i])))
                return false;
        return true;
    }

    Values values{};
    std::uint64_t appliedResetCount = 0;
    bool valid = false;
};

inline float switchValue (bool on) noexcept
{
    return on ? 1.0f : 0.0f;
}
} // namespace brekka::dsp
