#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace nam
{
// The recent past of a multichannel signal, one row per channel with its samples contiguous, so
// that any span of up to the maximum block, reaching back up to lookback samples, is a plain
// pointer and row stride. New samples go after the write position; when a row is full, its last
// lookback samples move to its front (rarely: a row holds several blocks beyond the lookback).
class HistoryBuffer
{
public:
    void resize (int numChannels, int lookbackSamples, int maxBlock)
    {
        constexpr int minimumBlocksBetweenMoves = 4;
        constexpr int minimumFreeSamples = 1024;
        constexpr int rowAlignmentFloats = 16; // rows start on the same cache-line offset
        channels = numChannels;
        lookback = lookbackSamples;
        const int freeSamples =
            std::max ({ minimumBlocksBetweenMoves * maxBlock, minimumFreeSamples, lookback });
        rowLength =
            (lookback + freeSamples + rowAlignmentFloats - 1) / rowAlignmentFloats * rowAlignmentFloats;
        storage.assign ((size_t) channels * (size_t) rowLength, 0.0f);
        clear();
    }

    void clear()
    {
        std::fill (storage.begin(), storage.end(), 0.0f);
        position = lookback;
    }

    // Makes room for numSamples new samples at the write position.
    void prepareForWrite (int numSamples)
    {
        if (position + numSamples <= rowLength)
            return;
        for (int c = 0; c < channels; ++c)
        {
            float* row = storage.data() + (size_t) c * (size_t) rowLength;
            std::memmove (row, row + position - lookback, sizeof (float) * (size_t) lookback);
        }
        position = lookback;
    }

    // Channel 0 of the sample written next (after prepareForWrite); earlier samples lie before it.
    float* newest() noexcept { return storage.data() + position; }

    // The distance from one channel's row to the next.
    std::ptrdiff_t stride() const noexcept { return rowLength; }

    void advance (int numSamples) { position += numSamples; }

private:
    std::vector<float> storage;
    int channels = 0;
    int lookback = 0;
    int rowLength = 0;
    int position = 0;
};
} // namespace nam
