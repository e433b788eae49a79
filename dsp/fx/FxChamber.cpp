/*
 * Turns the mono sum of the input into a decaying stereo tail with a feedback delay network and
 * adds it to the dry signal in place. prepare sizes the buffers first, because setType limits its
 * delays to those sizes and updateDecay derives the line gains from the resulting delays. process
 * settles whether the shimmer path runs, then cuts the block into pieces of at most maxBlockSize.
 * processSubBlock renders a piece sample by sample and leaves a shimmer send in shimmerScratch,
 * which sendShimmer filters, shifts and queues in shimmerRing for later pieces to read.
 */
#include "dsp/fx/FxChamber.h"

#include "dsp/fx/ToneChange.h"
#include "dsp/primitives/DspMath.h"
#include "dsp/primitives/RingBuffer.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
struct RoomType
{
    float sizeScale;
    float decayScale;
    float hfDampingSeconds;
    float preDelayMs;
};

// Room, Plate, Hall, Spring.
constexpr RoomType roomTypes[FxChamber::typeCount] = {
    {0.45f, 0.45f, 5.0f, 0.5f},
    {0.75f, 0.85f, 12.0f, 0.5f},
    {1.0f, 1.0f, 7.7f, 10.0f},
    {0.35f, 0.6f, 4.0f, 0.5f},
};
constexpr int plateType = 1;

constexpr double baseLineSeconds[FxChamber::lineCount] = {0.0317, 0.0379, 0.0433, 0.0509,
                                                          0.0593, 0.0671, 0.0797, 0.0973};
constexpr double baseDiffuserSeconds[FxChamber::diffuserCount] = {0.00471, 0.00637, 0.00913, 0.01271};
constexpr float injectionSign[FxChamber::lineCount] = {1, -1, 1, -1, 1, 1, -1, -1};
constexpr float leftTapWeight[FxChamber::lineCount] = {0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0};
constexpr float rightTapWeight[FxChamber::lineCount] = {0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, 0.5f};

constexpr double lineBufferSeconds = 0.25;
constexpr int lineBufferMargin = 8;
constexpr double modulationRoomSeconds = 0.001;
constexpr int shortestLineDelay = 8;
constexpr double diffuserBufferSeconds = 0.03;
constexpr int diffuserBufferMargin = 4;
constexpr double preDelayBufferSeconds = 0.12;
constexpr int preDelayBufferMargin = 4;

constexpr float diffuserCoefficient = 0.62f;
constexpr float householderShare = 0.25f; // 2 / lineCount
constexpr float crossMix = 0.127f;
constexpr float defaultWetGain = 0.353f;

constexpr float inputHighPassHz = 100.0f;
constexpr float shimmerHighPassHz = 180.0f;
constexpr float shimmerLowPassHz = 9000.0f;
constexpr float outputLowPassHz = 3200.0f;
constexpr float filterQ = 0.7071f;
constexpr int shimmerSemitones = 12;
constexpr double shimmerRingSeconds = 0.6;
constexpr int shimmerRingMargin = 16;
// The shifter's signal emerges this much later than its reported latency.
constexpr double shimmerExtraLatencySeconds = 0.005833;

constexpr double twoPi = 6.283185307179586;
constexpr double lfoIncrementTimesRate = 4.39822971502571; // 2π·0.7 Hz
constexpr double line5LfoSpeed = 1.37;
constexpr double modulationDepthSeconds = 0.0006;
constexpr int firstModulatedLine = 1;
constexpr int secondModulatedLine = 5;

constexpr TimeConstant shimmerSmoothing30Ms {33.333332f};

constexpr float silentShimmer = 1e-4f;
constexpr double shimmerDecayStretch = 1.45;
constexpr double dampingReferenceHz = 8000.0;
} // namespace

void FxChamber::prepare (double newSampleRate, int newMaxBlockSize)
{
    sampleRate = newSampleRate;
    // At least 1, because process advances by maxBlockSize and a step of zero would never end its
    // loop.
    maxBlockSize = std::max (newMaxBlockSize, 1);
    const double fs = sampleRate;

    for (int k = 0; k < lineCount; ++k)
    {
        lineLength[(size_t)k] = lineBufferMargin + (int)(lineBufferSeconds * fs);
        lines[(size_t)k].assign ((size_t)lineLength[(size_t)k], 0.0f);
    }
    for (int k = 0; k < diffuserCount; ++k)
    {
        diffuserLength[(size_t)k] = diffuserBufferMargin + (int)(diffuserBufferSeconds * fs);
        diffusers[(size_t)k].assign ((size_t)diffuserLength[(size_t)k], 0.0f);
    }
    preDelayBuffer.assign ((size_t)((int)(preDelayBufferSeconds * fs) + preDelayBufferMargin), 0.0f);

    const auto fsf = (float)fs;
    inputHighPass.setHighPass (fsf, inputHighPassHz, filterQ);
    shimmerHighPass.setHighPass (fsf, shimmerHighPassHz, filterQ);
    shimmerLowPass.setLowPass (fsf, shimmerLowPassHz, filterQ);
    for (int k = 0; k < 2; ++k)
    {
        dcBlocker[(size_t)k].prepare (fsf);
        outputLowPass[(size_t)k].prepare (fsf);
        outputLowPass[(size_t)k].setCutoff (outputLowPassHz);
    }

    shimmerScratch.assign ((size_t)maxBlockSize, 0.0f);
    // At 48 kHz with blocks of 512 this is 2048 + 28800 + 16 = 30864 samples. The four blocks
    // leave space for the two that resetShimmer keeps free above its initial fill.
    shimmerRingLength = 4 * maxBlockSize + (int)(shimmerRingSeconds * fs) + shimmerRingMargin;
    shimmerRing.assign ((size_t)shimmerRingLength, 0.0f);
    shimmerShifter.setSemitones (shimmerSemitones);
    shimmerShifter.prepare (fs, maxBlockSize, 1);

    blendCoefficient = smoothing15Ms.coefficientAt (fsf);
    widthCoefficient = smoothing20Ms.coefficientAt (fsf);
    shimmerCoefficient = shimmerSmoothing30Ms.coefficientAt (fsf);
    fadeCoefficient = onOffFade8Ms.coefficientAt (fsf);

    // Outside the 0..1 tone range, so that no earlier tone can match the 0.5 set below and the
    // filters are computed for the new rate.
    lastTone = -1.0f;
    setType (plateType);
    wetGain = defaultWetGain;
    updateDecay();
    setTone (0.5f);
    reset();
}

// An index out of range is clamped to the nearest type. Delays are set before updateDecay runs,
// since each line's gain and damping depend on its length. The audio already in the lines is kept
// and is read at the new distances from then on.
void FxChamber::setType (int newType) noexcept
{
    type = std::clamp (newType, 0, typeCount - 1);
    const RoomType& row = roomTypes[type];
    sizeScale = row.sizeScale;
    decayScale = row.decayScale;
    hfDampingSeconds = row.hfDampingSeconds;
    preDelayMs = row.preDelayMs;

    const double fs = sampleRate;
    const double size = sizeScale;
    // The sine moves a modulated delay by up to 0.6 ms, so 1 ms plus the margin is kept free at
    // the end of the line. At 48 kHz that is 56 samples for a swing of 28.8.
    const int modulationRoom = (int)(modulationRoomSeconds * fs) + lineBufferMargin;
    for (int k = 0; k < lineCount; ++k)
    {
        const int delay = (int)(fs * baseLineSeconds[k] * size);
        lineDelay[(size_t)k] = delay < shortestLineDelay
                                   ? shortestLineDelay
                                   : std::min (delay, lineLength[(size_t)k] - modulationRoom);
    }
    const double diffuserScale = 0.4 * size + 0.6;
    for (int k = 0; k < diffuserCount; ++k)
    {
        const int delay = (int)(fs * baseDiffuserSeconds[k] * diffuserScale);
        diffuserDelay[(size_t)k] = delay < 1 ? 1 : std::min (delay, diffuserLength[(size_t)k] - 2);
    }
    wetGain = defaultWetGain;
    updateDecay();
}

// Reads lineDelay, decaySeconds, hfDampingSeconds and shimmerTarget, so it has to run again after
// a change to one of them. A decay of 2 s becomes 2.9 s with the shimmer on. For a line of 1141
// samples at 48 kHz, 2 s gives a gain of about 0.921 per pass.
void FxChamber::updateDecay() noexcept
{
    const double fs = sampleRate;
    const double decay =
        std::max (0.05, (double)decaySeconds * (shimmerTarget > 0.5f ? shimmerDecayStretch : 1.0));
    const double damping = std::max (0.1, (double)hfDampingSeconds);
    // The reference is held to 0.4 of the rate so that it stays below Nyquist at low rates. At 48
    // kHz it is 8 kHz and c is 0.5.
    const double c = std::cos (twoPi * std::min (0.4 * fs, dampingReferenceHz) / fs);

    for (int k = 0; k < lineCount; ++k)
    {
        const double length = lineDelay[(size_t)k];
        // 60 dB of decay in `decay` seconds.
        lineGain[(size_t)k] = (float)std::pow (10.0, -3.0 * length / (decay * fs));

        // The one-pole y = (1 - p)·x + p·y1 with power gain l at the reference frequency (relative to
        // DC) adds a 60 dB decay in `damping` seconds there: 1/T_hf = 1/T + 1/C.
        const double l = std::pow (10.0, -6.0 * length / (damping * fs));
        // Setting the filter's power gain at the reference to l gives m·p² - 2·b·p + m = 0. The
        // roots multiply to 1, so the smaller one is the stable pole. With 1141 samples, 12 s of
        // damping and 48 kHz, l is about 0.973 and p about 0.026. When m is almost zero the
        // division is skipped and p stays 0, which means no damping.
        const double m = 1.0 - l;
        double p = 0.0;
        if (m > 1e-9)
        {
            const double b = 1.0 - c * l;
            p = std::clamp ((b - std::sqrt (std::max (b * b - m * m, 0.0))) / m, 0.0, 0.99);
        }
        lineDamping[(size_t)k] = (float)p;
    }
}

void FxChamber::setTone (float tone) noexcept
{
    if (!takeToneChange (lastTone, tone))
        return;
    const auto fs = (float)sampleRate;
    // Tone 0.5 gives 5.5 kHz. The cap at 0.45 of the rate keeps the cutoff below Nyquist and takes
    // effect at full tone only for rates under about 22.2 kHz.
    const float cutoffHz = std::min (0.45f * fs, 1000.0f + 9000.0f * lastTone);
    for (auto& filter : toneLowPass)
        filter.setLowPass (fs, cutoffHz, filterQ);
}

void FxChamber::resetShimmer() noexcept
{
    std::fill (shimmerRing.begin(), shimmerRing.end(), 0.0f);
    shimmerHighPass.reset();
    shimmerLowPass.reset();
    shimmerShifter.reset();

    int fill = 0;
    if (shimmerRingLength > 0)
    {
        const int latency = shimmerShifter.isPrepared()
                                ? shimmerShifter.getLatencySamples() -
                                      (int)std::lround (shimmerExtraLatencySeconds * sampleRate)
                                : 0;
        // The ring starts with this many zeros, which the reader must use up before it meets the
        // first shifted sample. At 48 kHz, blocks of 512 and a latency of 2048 give 9600 + 512 -
        // 2048 = 8064. The fill is never below one block, because a piece reads up to maxBlockSize
        // samples before sendShimmer writes its own.
        const int delay = (int)(shimmerDelaySeconds * sampleRate) + maxBlockSize - latency;
        fill = delay >= maxBlockSize ? std::min (delay, shimmerRingLength - 2 * maxBlockSize) : maxBlockSize;
    }
    shimmerReadIndex = 0;
    shimmerWriteIndex = shimmerRingLength > 0 ? fill % shimmerRingLength : 0;
    shimmerFill = fill;
}

// Silences the audio state but keeps the delays, gains and targets. The shimmer gain starts at its
// target, while blend and fade start at zero so that the reverb comes in smoothly.
void FxChamber::reset() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    lineWriteIndex = {};
    lineDampingState = {};
    for (auto& diffuser : diffusers)
        std::fill (diffuser.begin(), diffuser.end(), 0.0f);
    diffuserWriteIndex = {};
    std::fill (preDelayBuffer.begin(), preDelayBuffer.end(), 0.0f);
    preDelayWriteIndex = 0;

    inputHighPass.reset();
    for (int k = 0; k < 2; ++k)
    {
        toneLowPass[(size_t)k].reset();
        outputLowPass[(size_t)k].reset();
        dcBlocker[(size_t)k].reset();
    }
    resetShimmer(); // also clears the shimmer filters

    smoothedShimmer = shimmerTarget;
    smoothedBlend = 0.0f;
    widthInitialised = false;
    fade = 0.0f;
    lfoPhase = 0.0;
    line5LfoPhase = 1.0;
}

void FxChamber::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (isFadedOut (on, fade))
    {
        // Put the shimmer path to rest once; it is reset again when it next starts.
        if (shimmerActive)
        {
            resetShimmer();
            shimmerActive = false;
        }
        return;
    }
    const int ch = std::min (buffer.getNumChannels(), 2);
    const int n = buffer.getNumSamples();
    if (n < 1 || ch < 1 || preDelayBuffer.empty())
        return;

    const int preDelayLimit = (int)preDelayBuffer.size() - 2;
    // At least 1, because the sample loop reads the pre-delay before it writes: a distance of 0
    // would fetch the oldest sample instead of the current one. At 48 kHz, 0.5 ms is 24 samples
    // and 10 ms is 480.
    const int preDelay = std::clamp ((int)(preDelayMs * sampleRate / 1000.0), 1, preDelayLimit);

    // After the shimmer is switched off the path keeps running until its smoothed gain is
    // inaudible, so the return fades instead of being cut. The choice is made once per call and
    // holds for all its pieces.
    if (shimmerTarget <= 0.5f && smoothedShimmer <= silentShimmer)
    {
        if (shimmerActive)
        {
            resetShimmer();
            shimmerActive = false;
        }
    }
    else if (!shimmerActive)
    {
        resetShimmer();
        shimmerActive = true;
    }

    float* left = buffer.getWritePointer (0);
    float* right = ch == 2 ? buffer.getWritePointer (1) : nullptr;
    // Pieces fit shimmerScratch, and each is sent to the ring before the next one reads from it,
    // which keeps the ring's fill level steady.
    for (int start = 0; start < n; start += maxBlockSize)
    {
        const int length = std::min (maxBlockSize, n - start);
        processSubBlock (left + start, right != nullptr ? right + start : nullptr, length, preDelay);
        if (shimmerActive)
            sendShimmer (length);
    }
}

void FxChamber::processSubBlock (float* left, float* right, int length, int preDelay) noexcept
{
    const float fadeTarget = on ? 1.0f : 0.0f;
    // With one channel the width goes to 0, so the single output becomes the mean of both wet
    // sides and loses neither set of taps.
    const float widthGoal = right != nullptr ? widthTarget : 0.0f;
    const double lfoIncrement = lfoIncrementTimesRate / sampleRate;
    const double line5LfoIncrement = line5LfoSpeed * lfoIncrement;
    const double modulationDepth = modulationDepthSeconds * sampleRate;
    const int preDelayLength = (int)preDelayBuffer.size();

    for (int i = 0; i < length; ++i)
    {
        smoothTowards (smoothedBlend, blendTarget, blendCoefficient);
        smoothTowards (fade, fadeTarget, fadeCoefficient);
        smoothTowards (smoothedWidth, widthGoal, widthCoefficient);
        smoothTowards (smoothedShimmer, shimmerTarget, shimmerCoefficient);
        const float b = smoothedBlend, f = fade, w = smoothedWidth, s = smoothedShimmer;

        const float x0 = left[i];
        const float x1 = right != nullptr ? right[i] : x0;
        const float highPassed = inputHighPass.process (0.5f * (x0 + x1));

        const float preDelayed =
            preDelayBuffer[(size_t)ringIndexBehind (preDelayWriteIndex, preDelay, preDelayLength)];
        preDelayBuffer[(size_t)preDelayWriteIndex] = flushDenormal (highPassed);
        preDelayWriteIndex = nextRingIndex (preDelayWriteIndex, preDelayLength);

        // An empty ring yields silence instead of old samples.
        float returned = 0.0f;
        if (shimmerActive && shimmerFill > 0)
        {
            returned = shimmerRing[(size_t)shimmerReadIndex];
            shimmerReadIndex = nextRingIndex (shimmerReadIndex, shimmerRingLength);
            --shimmerFill;
        }
        float x = preDelayed + returned * shimmerLevel * s;

        for (int k = 0; k < diffuserCount; ++k)
        {
            auto& diffuser = diffusers[(size_t)k];
            auto& index = diffuserWriteIndex[(size_t)k];
            const int size = diffuserLength[(size_t)k];
            const float delayed = diffuser[(size_t)ringIndexBehind (index, diffuserDelay[(size_t)k], size)];
            // Each stage is a Schroeder allpass: output = -0.62·x + 0.6156·delayed, where 0.6156 =
            // 1 - 0.62². It smears transients in time and leaves the long-term spectrum level.
            const float v = x + diffuserCoefficient * delayed;
            diffuser[(size_t)index] = flushDenormal (v);
            index = nextRingIndex (index, size);
            x = delayed - diffuserCoefficient * v;
        }
        const float diffused = x;

        lfoPhase += lfoIncrement;
        if (lfoPhase > twoPi)
            lfoPhase -= twoPi;
        line5LfoPhase += line5LfoIncrement;
        if (line5LfoPhase > twoPi)
            line5LfoPhase -= twoPi;

        // All eight taps are read before a line is written, because the feedback into each line
        // needs the sum of them all.
        float tap[lineCount];
        float sum = 0.0f;
        for (int k = 0; k < lineCount; ++k)
        {
            const auto& line = lines[(size_t)k];
            const int size = lineLength[(size_t)k];
            if (k == firstModulatedLine || k == secondModulatedLine)
            {
                const double phase = k == firstModulatedLine ? lfoPhase : line5LfoPhase;
                const double delay = lineDelay[(size_t)k] + std::sin (phase) * modulationDepth;
                tap[k] = readInterpolated (line.data(), size, lineWriteIndex[(size_t)k], delay);
            }
            else
            {
                tap[k] =
                    line[(size_t)ringIndexBehind (lineWriteIndex[(size_t)k], lineDelay[(size_t)k], size)];
            }
            sum += tap[k];
        }

        float wetLeft = 0.0f, wetRight = 0.0f;
        for (int k = 0; k < lineCount; ++k)
        {
            // Subtracting a quarter of the sum is a Householder reflection, which preserves
            // energy. A lone tap of 1 returns 0.75 to its own line and -0.25 to the seven others:
            // 0.5625 + 7·0.0625 = 1. The loop's losses thus come from lineGain and the damping
            // alone.
            const float g = (tap[k] - householderShare * sum) * lineGain[(size_t)k];
            auto& state = lineDampingState[(size_t)k];
            state = flushDenormal (g + (state - g) * lineDamping[(size_t)k]);
            auto& index = lineWriteIndex[(size_t)k];
            lines[(size_t)k][(size_t)index] = flushDenormal (diffused * injectionSign[k] + state);
            index = nextRingIndex (index, lineLength[(size_t)k]);

            wetLeft += leftTapWeight[k] * tap[k];
            wetRight += rightTapWeight[k] * tap[k];
        }
        // Taken before the tone filter, wet gain and width, so those controls do not alter what
        // circulates through the shimmer loop.
        if (shimmerActive)
            shimmerScratch[(size_t)i] = 0.5f * (wetLeft + wetRight);

        float outLeft = dcBlocker[0].process (outputLowPass[0].process (
                            toneLowPass[0].process (wetLeft + crossMix * wetRight))) *
                        wetGain;
        float outRight = dcBlocker[1].process (outputLowPass[1].process (
                             toneLowPass[1].process (wetRight + crossMix * wetLeft))) *
                         wetGain;

        // Scales each side's distance from the middle: w = 0 gives mono and w = 1 leaves the
        // stereo image as it is.
        const float mid = 0.5f * (outLeft + outRight);
        outLeft = mid + w * (outLeft - mid);
        outRight = mid + w * (outRight - mid);

        // Works out to x0 + f·b·outLeft: the dry signal stays at full level, and the fade acts on
        // the reverb alone.
        left[i] = (b * outLeft + x0) * f + (1.0f - f) * x0;
        if (right != nullptr)
            right[i] = (b * outRight + x1) * f + (1.0f - f) * x1;
    }
}

// Expects shimmerScratch to hold the `length` samples that processSubBlock has just written, and
// works on them in place. Without a prepared shifter it queues zeros, so the ring still gains as
// many samples as were read.
void FxChamber::sendShimmer (int length) noexcept
{
    float* scratch = shimmerScratch.data();
    for (int i = 0; i < length; ++i)
        scratch[i] = shimmerLowPass.process (shimmerHighPass.process (scratch[i]));
    if (shimmerShifter.isPrepared())
        shimmerShifter.process (scratch, length);
    else
        std::fill (scratch, scratch + length, 0.0f);

    // A full ring drops the rest of the piece instead of overwriting unread samples. The tanh
    // keeps each queued sample within ±1, which bounds what the octave loop can feed back into the
    // reverb.
    for (int i = 0; i < length && shimmerFill < shimmerRingLength; ++i)
    {
        shimmerRing[(size_t)shimmerWriteIndex] = flushDenormal (std::tanh (scratch[i]));
        shimmerWriteIndex = nextRingIndex (shimmerWriteIndex, shimmerRingLength);
        ++shimmerFill;
    }
}
} // namespace brekka::dsp
