/*
 * Cuts audio of any length into blocks that the derived hooks can take, and holds the size, rate
 * and prewarm setting around them. process and prewarm both end in processFrames, with pieces of
 * at most maxBufferFrames, which setMaxBufferSize keeps at 1 or more so that the loops advance.
 */
#include "platform/nam/Dsp.h"

#include <algorithm>
#include <array>

namespace nam
{
DSP::DSP (double expectedRate) : expectedSampleRate (expectedRate)
{
}

DSP::~DSP() = default;

void DSP::initialiseBuffers()
{
    resizeBuffers (maxBufferFrames);
    clearState();
}

void DSP::prewarm()
{
    constexpr int prewarmPieceSize = 256;
    std::array<float, prewarmPieceSize> silence{};
    std::array<float, prewarmPieceSize> discarded{};

    const int pieceSize = std::min (prewarmPieceSize, maxBufferFrames);
    // A count of 600 with 512-frame buffers runs as 256, 256 and 88 samples.
    for (int remaining = prewarmSampleCount(); remaining > 0; remaining -= pieceSize)
        processFrames (silence.data(), discarded.data(), std::min (remaining, pieceSize));
}

void DSP::process (float** input, float** output, int numFrames)
{
    if (input == nullptr || output == nullptr || input[0] == nullptr || output[0] == nullptr)
        return;

    for (int start = 0; start < numFrames; start += maxBufferFrames)
        processFrames (input[0] + start, output[0] + start, std::min (numFrames - start, maxBufferFrames));
}

int DSP::prewarmSampleCount() const
{
    return 0;
}

void DSP::reset (double sampleRate, int newMaxBufferSize)
{
    resetSampleRate = sampleRate;
    setMaxBufferSize (newMaxBufferSize);
    // setMaxBufferSize returns early when the size is unchanged, so the state has to be cleared
    // here as well.
    clearState();
    if (prewarmOnReset)
        prewarm();
}

void DSP::setPrewarmOnReset (bool shouldPrewarm)
{
    prewarmOnReset = shouldPrewarm;
}

void DSP::setMaxBufferSize (int newMaxBufferSize)
{
    newMaxBufferSize = std::max (1, newMaxBufferSize);
    if (newMaxBufferSize == maxBufferFrames)
        return;

    maxBufferFrames = newMaxBufferSize;
    resizeBuffers (maxBufferFrames);
    clearState();
}
} // namespace nam
