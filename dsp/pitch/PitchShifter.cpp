#include "dsp/pitch/PitchShifter.h"

#include "dsp/pitch/PitchShiftEngine.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr double holdSeconds = 0.04;
constexpr int holdExtraSamples = 4;
constexpr double fadeSeconds = 0.02;
} // namespace

// One heap block: the engine is large.
struct PitchShifter::State
{
    PitchShiftEngine engine;
    int semitones = 0;
    bool enabled = false;
    bool active = false;
    bool running = false;
    int holdRemaining = 0;
    int holdLength = 0;
    float gain = 0.0f;
    float fadeStep = 1.0f / 960.0f;
    // The shift the engine runs at: follows semitones, but keeps the last nonzero value while a
    // step to 0 fades the shifted signal out.
    int engineSemitones = 0;
};

PitchShifter::PitchShifter() : state (std::make_unique<State>()) {}
PitchShifter::~PitchShifter() = default;
PitchShifter::PitchShifter (PitchShifter&&) noexcept = default;
PitchShifter& PitchShifter::operator= (PitchShifter&&) noexcept = default;

void PitchShifter::prepare (double sampleRate, int, int numChannels)
{
    if (state == nullptr)
        state = std::make_unique<State>();

    auto& s = *state;
    s.engine.prepare (sampleRate, numChannels);
    const double rate = clampSampleRate (sampleRate);
    s.fadeStep = 1.0f / (float) std::max (1L, std::lround (fadeSeconds * rate));
    s.holdLength = (int) std::lround (holdSeconds * rate) + holdExtraSamples;
    startFromPreparation();
}

void PitchShifter::reset() noexcept
{
    if (state == nullptr)
        return;
    state->engine.reset();
    startFromPreparation();
}

// After preparation or a reset an enabled shifter plays fully shifted at once, without hold or fade.
void PitchShifter::startFromPreparation() noexcept
{
    auto& s = *state;
    s.running = s.engine.isPrepared() && s.enabled;
    s.holdRemaining = 0;
    s.gain = s.running && s.semitones != 0 ? 1.0f : 0.0f;
    s.engineSemitones = s.semitones;
    s.active = s.running;
}

void PitchShifter::setSemitones (int value) noexcept
{
    if (state != nullptr)
        state->semitones = std::clamp (value, PitchShiftEngine::minSemitones, PitchShiftEngine::maxSemitones);
}

void PitchShifter::setEnabled (bool value) noexcept
{
    if (state != nullptr)
        state->enabled = value;
}

void PitchShifter::process (float* samples, int numSamples) noexcept
{
    float* channels[] { samples };
    process (channels, 1, numSamples);
}

void PitchShifter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (state == nullptr || channels == nullptr || numChannels < 1 || numSamples < 1
        || ! state->engine.isPrepared())
        return;

    auto& s = *state;
    const bool enabled = s.enabled;
    const int semitones = s.semitones;

    if (enabled && ! s.running)
    {
        s.engine.reset();
        s.running = true;
        s.holdRemaining = s.holdLength;
        s.gain = 0.0f;
        s.engineSemitones = semitones;
    }
    if (! s.running)
        return;

    const int used = std::min (numChannels, PitchShiftEngine::maxChannels);
    for (int i = 0; i < numSamples; ++i)
    {
        float dry[PitchShiftEngine::maxChannels] {};
        for (int c = 0; c < used; ++c)
            if (channels[c] != nullptr)
                dry[c] = channels[c][i];

        // A step to 0 semitones fades the shifted signal out like a switch-off, so the engine keeps
        // its last shift until the gain has reached 0.
        if (semitones != 0 || s.gain <= 0.0f)
            s.engineSemitones = semitones;

        float wet[PitchShiftEngine::maxChannels] {};
        s.engine.processFrame (s.engineSemitones, dry, wet);

        // The output stays dry for exactly holdLength samples after a start.
        const bool holding = s.holdRemaining > 0;
        if (holding)
            --s.holdRemaining;

        const float target = enabled && ! holding && semitones != 0 ? 1.0f : 0.0f;
        if (s.gain < target)
            s.gain = std::min (target, s.gain + s.fadeStep);
        else if (s.gain > target)
            s.gain = std::max (target, s.gain - s.fadeStep);
        // Rounding must not add a sample to the fade.
        if (std::abs (target - s.gain) < 0.5f * s.fadeStep)
            s.gain = target;

        if (s.gain > 0.0f)
        {
            for (int c = 0; c < used; ++c)
                if (channels[c] != nullptr)
                    channels[c][i] = s.gain >= 1.0f ? wet[c] : dry[c] + (wet[c] - dry[c]) * s.gain;
        }
        else if (! enabled)
        {
            s.running = false;
            break;
        }
    }
    s.active = s.running;
}

int PitchShifter::getSemitones() const noexcept { return state != nullptr ? state->semitones : 0; }
bool PitchShifter::isEnabled() const noexcept { return state != nullptr && state->enabled; }
bool PitchShifter::isActive() const noexcept { return state != nullptr && state->active; }

int PitchShifter::getLatencySamples() const noexcept
{
    return state != nullptr && state->engine.isPrepared() ? PitchShiftEngine::reportedLatencySamples : 0;
}
} // namespace brekka::dsp
