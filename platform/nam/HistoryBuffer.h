#pragma once

#include <Eigen/Core>

#include <algorithm>
#include <cstring>

namespace nam
{
// The recent past of a multichannel signal, one column per sample, kept contiguous so that any
// span of up to the maximum block, reaching back up to lookback samples, is one plain matrix
// block. New samples go after the write position; when the storage is full, the last lookback
// columns move to the front (rarely: the storage holds several blocks beyond the lookback).
class HistoryBuffer
{
public:
    using Columns = decltype (std::declval<Eigen::MatrixXf&>().middleCols (0, 0));

    void resize (int channels, int lookbackSamples, int maxBlock)
    {
        constexpr int minimumBlocksBetweenMoves = 4;
        constexpr int minimumFreeColumns = 1024;
        lookback = lookbackSamples;
        const int freeColumns =
            std::max ({minimumBlocksBetweenMoves * maxBlock, minimumFreeColumns, lookback});
        storage.resize (channels, lookback + freeColumns);
        clear();
    }

    void clear()
    {
        storage.setZero();
        position = lookback;
    }

    // Makes room for numSamples new columns at the write position.
    void prepareForWrite (int numSamples)
    {
        if (position + numSamples <= storage.cols())
            return;
        std::memmove (storage.data(), storage.data() + (position - lookback) * storage.rows(),
                      sizeof (float) * (size_t)(lookback * storage.rows()));
        position = lookback;
    }

    // The numSamples columns written next (after prepareForWrite).
    Columns newest (int numSamples) { return storage.middleCols (position, numSamples); }

    // The numSamples columns starting delay samples before the write position.
    Columns past (int delay, int numSamples) { return storage.middleCols (position - delay, numSamples); }

    void advance (int numSamples) { position += numSamples; }

private:
    Eigen::MatrixXf storage;
    int lookback = 0;
    int position = 0;
};
} // namespace nam
