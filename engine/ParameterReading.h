#pragma once

#include <atomic>

// Reading the processor's raw parameter values: a switch counts as on above 0.5, and a value whose
// parameter is missing reads as off, or as the given number.
namespace parameter_reading
{
inline bool isOn (const std::atomic<float>* value) noexcept
{
    return value != nullptr && value->load() > 0.5f;
}

inline float valueOf (const std::atomic<float>* value, float missing = 0.0f) noexcept
{
    return value != nullptr ? value->load() : missing;
}
} // namespace parameter_reading
