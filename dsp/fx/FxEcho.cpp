/*
 * Delays the signal in two interpolated lines and feeds the filtered, saturated echoes back into
 * them, straight or crossed for ping-pong. For each sample process reads both taps, derives the
 * line inputs and feedback from them, writes the lines and adds the taps to the dry signal.
 * setTone shapes the filters inside that loop, so repeats change colour with each pass. While
 * faded out the lines are neither read nor written and keep their content until process resumes or
 * reset clears them.
 */
#include "dsp/fx/FxEcho.h"

#include "dsp/fx/ToneChange.h"
#include "dsp/primitives/DspMath.h"
#include "dsp/primitives/RingBuffer.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr double lineSeconds = 6.0;
constexpr int lineMarginSamples = 8;
constexpr int readMarginSamples = 4; // the longest delay stays this far from the line length
constexpr double shortestDelaySamples = 2.0;
constexpr float toneQ = 0.7071f;

// The delay glides with 90 ms, kept in double as 1/τ: exp(-1/(τ·rate)).
constexpr double delaySmoothingPerSecond90Ms = 11.111111;
constexpr TimeConstant feedbackSmoothing25Ms {40.0f};

// The saturator clips at ±2: 2·tanh(v/2).
constexpr float saturatorHeadroom = 2.0f;
} // namespace

// The block size is not needed, since the work is done per sample. reset comes last because it
// limits the delay to lineLength, which must be known by then.
void FxEcho::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    lineLength = lineMarginSamples + (int)(lineSeconds * sampleRate);
    for (auto& line : lines)
        line.assign ((size_t)lineLength, 0.0f);
    writeIndex = {};
    for (auto& s : saturator)
        s.reset();
    for (auto& blocker : dcBlocker)
        blocker.prepare ((float)sampleRate);

    const auto fs = (float)sampleRate;
    delayCoefficient = std::exp (-delaySmoothingPerSecond90Ms / sampleRate);
    pingPongCoefficient = smoothing20Ms.coefficientAt (fs);
    mixCoefficient = smoothing15Ms.coefficientAt (fs);
    feedbackCoefficient = feedbackSmoothing25Ms.coefficientAt (fs);
    fadeCoefficient = onOffFade8Ms.coefficientAt (fs);

    lastTone = -1.0f;
    setTone (0.5f);
    reset();
}

void FxEcho::reset() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = {};
    for (int k = 0; k < 2; ++k)
    {
        feedbackHighPass[(size_t)k].reset();
        feedbackLowPass[(size_t)k].reset();
        saturator[(size_t)k].reset();
        dcBlocker[(size_t)k].reset();
    }
    // Starts at the requested delay, so the first echoes do not glide in from an older setting.
    smoothedDelay = limitedDelay (delaySamples);
    pingPongInitialised = false;
    smoothedMix = 0.0f;
    smoothedFeedback = 0.0f;
    fade = 0.0f;
}

void FxEcho::setTone (float tone) noexcept
{
    if (!takeToneChange (lastTone, tone))
        return;

    const auto fs = (float)sampleRate;
    // Both corners rise with the tone: 100 Hz and 1450 Hz at 0, about 135 Hz and 4.6 kHz at 0.5,
    // 250 Hz and 17.4 kHz at 1. The low-pass is held to 0.45 of the rate, which at 32 kHz limits
    // it to 14.4 kHz.
    const float highPassHz = 100.0f * std::pow (2.5f, std::pow (lastTone, 1.6f));
    const float lowPassHz = std::min (1450.0f * std::pow (12.0f, std::pow (lastTone, 1.1f)), 0.45f * fs);
    for (int k = 0; k < 2; ++k)
    {
        feedbackHighPass[(size_t)k].setHighPass (fs, highPassHz, toneQ);
        feedbackLowPass[(size_t)k].setLowPass (fs, lowPassHz, toneQ);
    }
}

// Limits a delay to the line; a value that is not a number gives the shortest delay.
double FxEcho::limitedDelay (double samples) const noexcept
{
    const auto longest = (double)(lineLength - readMarginSamples);
    // NaN fails the >= test and so takes the shortest delay; the order of this comparison matters.
    return samples >= shortestDelaySamples ? std::min (samples, longest) : shortestDelaySamples;
}

void FxEcho::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (isFadedOut (on, fade))
        return;
    const int ch = std::min (buffer.getNumChannels(), 2);
    const int n = buffer.getNumSamples();
    if (n < 1 || ch < 1 || lines[0].size() != (size_t)lineLength)
        return;

    const float fadeTarget = on ? 1.0f : 0.0f;
    const float pingPongGoal = ch == 2 ? pingPongTarget : 0.0f;
    const double delayTarget = limitedDelay (delaySamples);
    // The smoother works from its previous value, so one that is not finite would persist; it
    // restarts at the target.
    if (!std::isfinite (smoothedDelay))
        smoothedDelay = delayTarget;
    const bool twoChannels = ch == 2;

    float* left = buffer.getWritePointer (0);
    float* right = twoChannels ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < n; ++i)
    {
        smoothTowards (smoothedDelay, delayTarget, delayCoefficient);
        const double d = limitedDelay (smoothedDelay);

        smoothTowards (smoothedFeedback, feedback, feedbackCoefficient);
        smoothTowards (smoothedMix, mix, mixCoefficient);
        smoothTowards (fade, fadeTarget, fadeCoefficient);
        smoothTowards (smoothedPingPong, pingPongGoal, pingPongCoefficient);
        const float g = smoothedFeedback, m = smoothedMix, f = fade, p = smoothedPingPong;

        const float x[2]{left[i], twoChannels ? right[i] : 0.0f};

        float tap[2]{};
        for (int k = 0; k < ch; ++k)
        {
            // Read before this sample is written. While the delay glides the read point moves
            // through the line, which bends the pitch of the echoes until it settles.
            const float raw =
                readInterpolated (lines[(size_t)k].data(), lineLength, writeIndex[(size_t)k], d);
            const float filtered =
                feedbackLowPass[(size_t)k].process (feedbackHighPass[(size_t)k].process (raw));
            // In full ping-pong the right tap is unfiltered: each round trip is filtered once.
            tap[k] = k == 0 ? filtered : filtered + p * (raw - filtered);
        }

        float lineInput[2]{};
        float feedbackIn[2]{};
        if (!twoChannels)
        {
            lineInput[0] = x[0];
            feedbackIn[0] = g * tap[0];
        }
        else
        {
            const float mono = 0.5f * (x[0] + x[1]);
            if (stereo)
            {
                // At full ping-pong the left line receives the mono sum and the right line no
                // input, so the right side sounds only through the crossing below.
                lineInput[0] = x[0] + p * (mono - x[0]);
                lineInput[1] = (1.0f - p) * x[1];
            }
            else
            {
                lineInput[0] = lineInput[1] = mono;
            }
            // Ping-pong crosses the lines; the right line takes the left tap without the feedback gain.
            const float leftStraight = g * tap[0];
            // At p = 1 a round trip covers both lines and meets the gain once. With g = 0.5, and
            // leaving filters and saturation aside, a mono pulse of 1 gives left 1, right 1, left
            // 0.5, right 0.5 at successive delays.
            const float rightStraight = g * tap[1];
            feedbackIn[0] = leftStraight + p * (g * tap[1] - leftStraight);
            feedbackIn[1] = rightStraight + p * (tap[0] - rightStraight);
        }

        for (int k = 0; k < ch; ++k)
        {
            // Only the feedback is saturated; the new input is added afterwards and enters the
            // line unclipped. Dividing and multiplying by 2 moves the limit to ±2 and leaves the
            // gain of quiet echoes unchanged.
            const float saturated =
                saturatorHeadroom * saturator[(size_t)k].process (feedbackIn[k] / saturatorHeadroom);
            const float blocked = dcBlocker[(size_t)k].process (saturated);
            auto& index = writeIndex[(size_t)k];
            lines[(size_t)k][(size_t)index] = flushDenormal (blocked + lineInput[k]);
            index = nextRingIndex (index, lineLength);
        }

        // Equals x + f·m·tap, so the mix sets the echo level without lowering the dry signal.
        left[i] = (m * tap[0] + x[0]) * f + (1.0f - f) * x[0];
        if (twoChannels)
            right[i] = (m * tap[1] + x[1]) * f + (1.0f - f) * x[1];
    }
}
} // namespace brekka::dsp
