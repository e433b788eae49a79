/*
 * Replaces the signal on up to two channels by its pitch-shifted version, one frame at a time. The
 * engine and the chosen shift live together in one heap state, which is created at construction
 * and handed over by a move. The setter only stores a clamped shift; process hands it to the
 * engine with each frame. Until prepare has been given a valid rate, process writes zeros.
 */
#include "dsp/pitch/ShimmerPitchShifter.h"

#include "dsp/pitch/PitchShiftEngine.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
// One heap block: the engine is large.
struct ShimmerPitchShifter::State
{
    PitchShiftEngine engine;
    int semitones = 0;
};

ShimmerPitchShifter::ShimmerPitchShifter() : state (std::make_unique<State>()) {}
ShimmerPitchShifter::~ShimmerPitchShifter() = default;
ShimmerPitchShifter::ShimmerPitchShifter (ShimmerPitchShifter&&) noexcept = default;
ShimmerPitchShifter& ShimmerPitchShifter::operator= (ShimmerPitchShifter&&) noexcept = default;

void ShimmerPitchShifter::prepare (double sampleRate, int, int numChannels)
{
    // A moved-from shifter holds no state; preparing it makes it usable again, with the shift back
    // at 0.
    if (state == nullptr)
        state = std::make_unique<State>();
    // An invalid rate resets the engine and leaves it unprepared.
    state->engine.prepare (sampleRate, numChannels);
}

void ShimmerPitchShifter::reset() noexcept
{
    // The chosen shift stays as it is.
    if (state != nullptr)
        state->engine.reset();
}

void ShimmerPitchShifter::setSemitones (int value) noexcept
{
    if (state != nullptr)
        state->semitones = std::clamp (value, PitchShiftEngine::minSemitones, PitchShiftEngine::maxSemitones);
}

bool ShimmerPitchShifter::isPrepared() const noexcept
{
    return state != nullptr && state->engine.isPrepared();
}

int ShimmerPitchShifter::getLatencySamples() const noexcept
{
    return isPrepared() ? PitchShiftEngine::reportedLatencySamples : 0;
}

int ShimmerPitchShifter::getSemitones() const noexcept { return state != nullptr ? state->semitones : 0; }

void ShimmerPitchShifter::process (float* samples, int numSamples) noexcept
{
    float* channels[] { samples };
    process (channels, 1, numSamples);
}

void ShimmerPitchShifter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels < 1 || numSamples < 1)
        return;

    const int used = std::min (numChannels, PitchShiftEngine::maxChannels);
    // Also true when the state is null, so the dereference below is reached only with a state.
    // Channels beyond the second stay untouched here as well.
    if (! isPrepared())
    {
        for (int c = 0; c < used; ++c)
            if (channels[c] != nullptr)
                std::fill (channels[c], channels[c] + numSamples, 0.0f);
        return;
    }

    auto& engine = state->engine;
    const int semitones = state->semitones;
    for (int i = 0; i < numSamples; ++i)
    {
        // Zeroed because the engine takes maxChannels samples per frame: a null or absent channel
        // goes in as silence.
        float frame[PitchShiftEngine::maxChannels] {};
        for (int c = 0; c < used; ++c)
            if (channels[c] != nullptr)
                frame[c] = channels[c][i];

        float shifted[PitchShiftEngine::maxChannels] {};
        engine.processFrame (semitones, frame, shifted);

        for (int c = 0; c < used; ++c)
            if (channels[c] != nullptr)
                channels[c][i] = shifted[c];
    }
}
} // namespace brekka::dsp
