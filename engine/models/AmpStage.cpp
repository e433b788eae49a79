/*
 * Keeps the amplifier sound continuous while the set of captures behind it changes.
 * updateModelWindow compares the pending window's generation with the active one and either
 * switches at once or stages the window behind a fade-out. processAmpModels runs the captures of
 * the active window that carry weight and sums them, while advanceWindowFade applies the fade gain
 * and adopts the staged window at the silent point. noteAdoptedWindowGeneration reports the active
 * window back, which lets the message thread free the ones it replaced.
 */
#include "engine/PluginProcessor.h"

#include "engine/LevelCompensation.h"
#include "engine/models/NamModelLoading.h"

#include <cmath>

// The amplifier-capture window on the audio thread: adopting published windows (at once, seamlessly
// or through a fade), blending the captures around the "Gain" position and aligning them in time.

namespace
{
// Samples by which each capture is delayed so that all captures of a bank line up in time.
constexpr int captureAlignmentDelay[2][9] = {
    { 3, 1, 2, 0, 2, 2, 2, 1, 1 },
    { 2, 0, 1, 1, 2, 2, 2, 0, 1 },
};

constexpr float silentWeight = 1e-6f;

int alignmentDelayFor (bool bank, int captureIndex)
{
    return captureIndex >= 1 && captureIndex <= 9 ? captureAlignmentDelay[bank ? 1 : 0][captureIndex - 1] : 0;
}

// Delays the block by delay samples through memory, which carries the last samples between blocks.
void delayInPlace (float* samples, int n, float* memory, int delay)
{
    if (delay <= 0 || n <= 0)
        return;
    // Bounds the delay to 4 samples, as does the memory kept per capture; the table's largest
    // entry is 3.
    float saved[4];
    if (delay < n)
    {
        std::copy (samples + n - delay, samples + n, saved);
        std::memmove (samples + delay, samples, sizeof (float) * (size_t) (n - delay));
        std::copy (memory, memory + delay, samples);
        std::copy (saved, saved + delay, memory);
    }
    else
    {
        // The block is no longer than the delay, so it is filled from memory alone. With delay 3,
        // memory a b c and block x y, the output is a b and the memory becomes c x y.
        std::copy (samples, samples + n, saved);
        std::copy (memory, memory + n, samples);
        std::memmove (memory, memory + n, sizeof (float) * (size_t) (delay - n));
        std::copy (saved, saved + n, memory + delay - n);
    }
}
} // namespace

std::array<float, 3> VORTELUXAudioProcessor::computeBlendWeights (const AmpModelWindow& window, float ampProfile)
{
    const int first = window.captures[0].index, last = window.captures[2].index;
    // A NaN position fails the comparison and falls back to the first capture, so it never reaches
    // the integer conversion below.
    const float v = ampProfile >= (float) first ? std::min (ampProfile, (float) last) : (float) first;
    const int h = juce::jlimit (first, last, (int) std::floor (v));
    const int h1 = std::min (h + 1, last);
    // Position 4.3 in the window 3, 4, 5 gives h = 4 and f = 0.3, so weights 0, 0.7, 0.3. On the
    // last capture h1 equals h and that capture gets the full weight.
    const float f = h1 == h ? 0.0f : v - (float) h;

    std::array<float, 3> weights {};
    for (size_t i = 0; i < 3; ++i)
    {
        const int index = window.captures[i].index;
        if (index == h)
            weights[i] += 1.0f - f;
        if (index == h1 && h1 != h)
            weights[i] += f;
    }
    return weights;
}

// The weights and the compensation gain jump here, so the callers in this file use it when no
// window is active, when the amplifier is not heard, or when a fade-out has reached silence.
void VORTELUXAudioProcessor::adoptWindowDirectly (const AmpModelWindow* window, float ampProfile)
{
    assignModelRunners (*window);
    activeAmpWindow = window;
    const auto weights = computeBlendWeights (*window, ampProfile);
    std::copy (weights.begin(), weights.end(), blendWeights);
    const float position = juce::jlimit ((float) window->captures[0].index, (float) window->captures[2].index, ampProfile);
    ampLevelCompensationGain = ampLevelCompensationCache.toGain (getAmpCompensationDb (window->bank, position));
}

// Captures are matched by index alone, and both banks use the indices 1 to 9, so callers must
// first check that the bank is the same. Active window and weights stay untouched when this
// returns false.
bool VORTELUXAudioProcessor::adoptWindowSeamlessly (const AmpModelWindow* window)
{
    // Seamless only when every capture that is audible now keeps its models in the new window.
    const auto& active = *activeAmpWindow;
    float newWeights[3] {};
    float sum = 0.0f;
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& capture = window->captures[i];
        for (size_t j = 0; j < 3; ++j)
        {
            const auto& old = active.captures[j];
            if (old.index != capture.index)
                continue;
            if (blendWeights[j] > silentWeight && (old.left != capture.left || old.right != capture.right))
                return false;
            newWeights[i] = blendWeights[j];
            sum += blendWeights[j];
        }
    }
    // An audible capture that the new window lacks leaves its weight out of the sum. Weights 0,
    // 0.7, 0.3 on 3, 4, 5 carry over fully to 4, 5, 6, but only 0.3 survives in 5, 6, 7, which
    // therefore needs a fade.
    if (sum < 0.999f)
        return false;

    assignModelRunners (*window);
    activeAmpWindow = window;
    for (size_t i = 0; i < 3; ++i)
        blendWeights[i] = newWeights[i] / sum;
    return true;
}

void VORTELUXAudioProcessor::updateModelWindow (float ampProfile, bool immediate)
{
    // The message thread keeps the pending window alive until this thread has adopted a later one.
    const auto* pending = pendingAmpWindow.load (std::memory_order_acquire);
    if (pending == nullptr)
        return;

    if (activeAmpWindow == nullptr)
    {
        adoptWindowDirectly (pending, ampProfile);
        return;
    }

    const bool alreadyActive = pending->generation == activeAmpWindow->generation;
    const bool alreadyStaged = stagedAmpWindow != nullptr && stagedAmpWindow->generation == pending->generation;

    if (immediate)
    {
        // While the amplifier is not heard, any change (a staged one included) takes effect at once.
        if (alreadyActive && windowFadeState == 0)
            return;
        if (! alreadyActive)
            adoptWindowDirectly (pending, ampProfile);
        stagedAmpWindow = nullptr;
        windowFadeState = 0;
        windowFadeRemaining = 0;
        windowFadeGain = 1.0f;
        return;
    }

    if (alreadyActive || alreadyStaged)
        return;

    const bool sameBank = pending->bank == activeAmpWindow->bank;
    // State 1 is fading out, 2 fading in, 0 no fade. If the active window can now turn into the
    // pending one seamlessly, the fade-out turns round; otherwise the newest window replaces the
    // staged one and the fade goes on.
    if (windowFadeState == 1)
    {
        if (sameBank && adoptWindowSeamlessly (pending))
        {
            stagedAmpWindow = nullptr;
            windowFadeState = 2;
            // Only the missing part of the gain is faded back: at gain 0.25 and a length of 100,
            // that is 75 samples.
            windowFadeRemaining = std::max (1, (int) std::ceil ((1.0f - windowFadeGain) * (float) windowFadeLength));
        }
        else
            stagedAmpWindow = pending;
        return;
    }

    if (sameBank && adoptWindowSeamlessly (pending))
    {
        stagedAmpWindow = nullptr;
        return;
    }
    stagedAmpWindow = pending;
    windowFadeState = 1;
    // The gain may be below 1 when a fade-in is interrupted, so the fade-out starts from there and
    // is shorter: at gain 0.25, a quarter of the length.
    windowFadeRemaining = std::max (1, (int) std::ceil ((float) windowFadeLength * windowFadeGain));
}

void VORTELUXAudioProcessor::processAmpModels (const float* input, juce::AudioBuffer<float>& chunk, int outputChannel,
                                               int side, const float* previousWeights, const float* targetWeights,
                                               int numSamples, bool bank)
{
    const auto& window = *activeAmpWindow;
    auto& runners = side == 0 ? leftAmpRunners : rightAmpRunners;
    bool contributing[3] {};

    for (size_t i = 0; i < 3; ++i)
    {
        const auto& capture = window.captures[i];
        auto* model = side == 0 ? capture.left.get() : capture.right.get();
        // Both ends of the ramp count: a capture whose weight is rising from zero or falling to it
        // must still run for this block.
        if (model == nullptr || std::max (previousWeights[i], targetWeights[i]) <= silentWeight)
            continue;

        auto* scratch = captureScratch[i].getWritePointer (0);
        std::copy (input, input + numSamples, scratch);
        runners[(size_t) captureRunnerIndex[i]].process (*model, scratch, numSamples);

        const int delay = alignmentDelayFor (bank, capture.index);
        // The memory is indexed by capture number, not by slot, so a capture that changes slot in
        // a seamless switch keeps its delayed samples.
        if (delay > 0)
            delayInPlace (scratch, numSamples, alignmentDelayMemory[side][capture.index], delay);
        contributing[i] = true;
    }

    auto* output = chunk.getWritePointer (outputChannel);
    // Cleared only after the models have run, because input may be the same memory as this output
    // channel.
    std::fill (output, output + numSamples, 0.0f);
    const float inverseLength = 1.0f / (float) numSamples;
    for (size_t i = 0; i < 3; ++i)
    {
        if (! contributing[i])
            continue;
        const auto* scratch = captureScratch[i].getReadPointer (0);
        // The ramp starts at the previous weight and would reach the target one sample past the
        // block: 0 to 1 over 4 samples gives 0, 0.25, 0.5, 0.75. The next block continues from the
        // target.
        const float step = (targetWeights[i] - previousWeights[i]) * inverseLength;
        for (int k = 0; k < numSamples; ++k)
            output[k] += (previousWeights[i] + (float) k * step) * scratch[k];
    }
}

void VORTELUXAudioProcessor::advanceWindowFade (juce::AudioBuffer<float>& chunk, int numChannels, int numSamples,
                                                float ampProfile)
{
    const int m = std::min (std::max (1, windowFadeRemaining), numSamples);
    const float step = 1.0f / (float) std::max (1, windowFadeLength);
    const bool fadingOut = windowFadeState == 1;
    // With a length of 100 and blocks of 64, a fade-out from 1 ends the first block at 0.36 with
    // 36 samples left; the second reaches 0 after those and silences its last 28.
    const float target = juce::jlimit (0.0f, 1.0f, windowFadeGain + (fadingOut ? -step : step) * (float) m);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = chunk.getWritePointer (channel);
        for (int k = 0; k < m; ++k)
            samples[k] *= windowFadeGain + (float) k * (target - windowFadeGain) / (float) m;
        juce::FloatVectorOperations::multiply (samples + m, fadingOut ? 0.0f : target, numSamples - m);
    }

    windowFadeGain = target;
    windowFadeRemaining -= m;
    if (windowFadeRemaining > 0)
        return;

    if (fadingOut)
    {
        // The block just faded ends in silence, so the jump in models and weights is not heard;
        // the new window first sounds in the next block, from gain 0.
        if (stagedAmpWindow != nullptr)
            adoptWindowDirectly (stagedAmpWindow, ampProfile);
        stagedAmpWindow = nullptr;
        windowFadeState = 2;
        windowFadeRemaining = std::max (1, windowFadeLength);
        windowFadeGain = 0.0f;
    }
    else
    {
        windowFadeState = 0;
        windowFadeRemaining = 0;
        windowFadeGain = 1.0f;
    }
}

void VORTELUXAudioProcessor::clearAlignmentDelays()
{
    // Two sides, ten capture numbers (0 is unused) and four samples each; the count must match the
    // array's dimensions.
    std::fill (&alignmentDelayMemory[0][0][0], &alignmentDelayMemory[0][0][0] + 2 * 10 * 4, 0.0f);
}

void VORTELUXAudioProcessor::noteAdoptedWindowGeneration()
{
    // The release store pairs with the acquire load in releaseRetiredModelWindows, which may then
    // free windows replaced up to this generation. A window that is merely staged does not count
    // as adopted.
    if (activeAmpWindow != nullptr)
        adoptedWindowGeneration.store (activeAmpWindow->generation, std::memory_order_release);
}
