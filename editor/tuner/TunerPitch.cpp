/*
 * Turns frequency readings into the tuner's display state. A missing pitch leaves the display
 * alone until enough lost time has built up to reset it. A usable one becomes a fractional MIDI
 * number, is matched to a note and yields the cents. The state carries over between calls, so
 * readings must arrive in order.
 */
#include "editor/tuner/TunerPitch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float minimumStepMs = 1.0f, maximumStepMs = 100.0f;
constexpr float lostResetMs = 100.0f;
constexpr float noteChangeDwellMs = 50.0f;
constexpr float noteHoldSemitones = 0.55f;
constexpr float centsLimit = 50.0f;
constexpr float smoothingPerMs = 0.01f; // 100 ms time constant
constexpr float inTuneEnterCents = 1.0f, inTuneLeaveCents = 2.0f;
constexpr float oneOver440 = 0.0022727272f;
constexpr int midiNoteOfA4 = 69;

constexpr const char* noteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
} // namespace

namespace tuner_pitch
{
void update (TunerPitchState& state, float frequencyHz, float elapsedMs)
{
    const float dt =
        std::isnan (elapsedMs) ? minimumStepMs : std::clamp (elapsedMs, minimumStepMs, maximumStepMs);

    if (!std::isfinite (frequencyHz) || frequencyHz < lowestFrequencyHz || frequencyHz > highestFrequencyHz)
    {
        state.candidateNote = -1;
        state.candidateTime = 0.0f;
        state.lostTime += dt;
        if (state.lostTime >= lostResetMs)
            state = {};
        return;
    }

    state.lostTime = 0.0f;
    const float x = 12.0f * std::log2 (frequencyHz * oneOver440) + (float)midiNoteOfA4;
    const int nearest = (int)std::lround (x);

    int target = nearest;
    // The held note reaches past the halfway point: at 69.52 the nearest note is 70, but 69 stays,
    // with its 52 cents clamped to 50.
    if (state.note >= 0 && std::abs (x - (float)state.note) < noteHoldSemitones)
    {
        target = state.note;
    }
    else if (state.note >= 0 && nearest != state.note)
    {
        if (nearest != state.candidateNote)
        {
            state.candidateNote = nearest;
            state.candidateTime = 0.0f;
        }
        // Until the dwell is over the display stays frozen. With 16 ms readings the sums are 16,
        // 32, 48 and 64, so the fourth one switches.
        state.candidateTime += dt;
        if (state.candidateTime < noteChangeDwellMs)
            return;
    }

    state.candidateNote = -1;
    state.candidateTime = 0.0f;

    const float raw = std::clamp ((x - (float)target) * 100.0f, -centsLimit, centsLimit);
    if (target == state.note)
    {
        state.cents += (1.0f - std::exp (-smoothingPerMs * dt)) * (raw - state.cents);
    }
    else
    {
        // Cleared so that a new note has to meet the tighter 1 cent limit below.
        state.inTune = false;
        state.cents = raw;
    }
    state.note = target;
    state.inTune = std::abs (state.cents) <= (state.inTune ? inTuneLeaveCents : inTuneEnterCents);
}

const char* noteName (int midiNote)
{
    return noteNames[((midiNote % 12) + 12) % 12];
}

int octave (int midiNote)
{
    return midiNote / 12 - 1;
}
} // namespace tuner_pitch
