#pragma once

namespace brekka::dsp
{
// Index arithmetic and the interpolated read of the delay lines kept as ring buffers (echo, chamber).
// A ring of `length` samples is written at its write index, which then advances.

// The index after `index`.
inline int nextRingIndex (int index, int length) noexcept { return index + 1 == length ? 0 : index + 1; }

// The index `distance` samples behind `index`, for 0 <= distance <= length.
inline int ringIndexBehind (int index, int distance, int length) noexcept
{
    const int position = index - distance;
    return position < 0 ? position + length : position;
}

// The ring's value `delay` samples behind writeIndex (0 <= delay <= length), interpolated linearly
// between the two samples around it.
inline float readInterpolated (const float* ring, int length, int writeIndex, double delay) noexcept
{
    double position = (double) writeIndex - delay;
    if (position < 0.0)
        position += length;
    // A position a hair below 0 rounds to the length itself when the length is added.
    if (position >= length)
        position -= length;
    const int j = (int) position;
    const auto fraction = (float) (position - j);
    const float here = ring[j];
    return here + fraction * (ring[nextRingIndex (j, length)] - here);
}
} // namespace brekka::dsp
