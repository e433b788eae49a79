#pragma once

namespace nam
{
// A neural model that turns a mono signal at its own sample rate into a mono signal of the same
// length. Buffers are sized by setMaxBufferSize (or reset); process allocates nothing and may run
// in place. Architectures derive from it and fill in the protected hooks.
class DSP
{
public:
    explicit DSP (double expectedSampleRate);
    virtual ~DSP();

    // Feeds prewarmSampleCount() zeros through the model, which settles its state.
    virtual void prewarm();

    // Processes channel 0 of input into channel 0 of output; input and output may be the same.
    // Blocks longer than the maximum buffer size are processed in pieces.
    virtual void process (float** input, float** output, int numFrames);

    virtual int prewarmSampleCount() const;

    // Sizes the buffers for blocks of up to maxBufferSize frames, clears the state and, when
    // prewarming on reset is on, prewarms.
    virtual void reset (double sampleRate, int maxBufferSize);

    virtual void setPrewarmOnReset (bool shouldPrewarm);

    // Sizes the buffers for blocks of up to maxBufferSize frames (at least 1); a change of size
    // clears the state.
    virtual void setMaxBufferSize (int maxBufferSize);

    int getMaxBufferSize() const noexcept { return maxBufferFrames; }
    bool prewarmsOnReset() const noexcept { return prewarmOnReset; }
    double getExpectedSampleRate() const noexcept { return expectedSampleRate; }
    double getResetSampleRate() const noexcept { return resetSampleRate; }

    DSP (const DSP&) = delete;
    DSP& operator= (const DSP&) = delete;

protected:
    // Called with 1 <= numFrames <= getMaxBufferSize(); input and output may be the same.
    virtual void processFrames (const float* input, float* output, int numFrames) = 0;
    virtual void resizeBuffers (int maxFrames) = 0;
    virtual void clearState() = 0;

    // Architectures call this once their layers exist, so that the buffers are usable before
    // any reset.
    void initialiseBuffers();

private:
    static constexpr int defaultMaxBufferSize = 512;
    static constexpr double defaultSampleRate = 48000.0;

    double expectedSampleRate;
    double resetSampleRate = defaultSampleRate;
    int maxBufferFrames = defaultMaxBufferSize;
    bool prewarmOnReset = true;
};
} // namespace nam
