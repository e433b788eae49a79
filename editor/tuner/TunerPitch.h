#pragma once

// What the rack tuner shows, worked out from the detected frequency: a note that holds steady
// while the pitch wavers, cents smoothed with a 100 ms time constant, and an in-tune flag with
// hysteresis (green within 1 cent, staying green up to 2 cents).
struct TunerPitchState
{
    int note = -1;      // MIDI note shown, -1 for none
    float cents = 0.0f; // smoothed deviation from the note, -50..50
    bool inTune = false;
    int candidateNote = -1;     // a note the pitch is moving to, -1 for none
    float candidateTime = 0.0f; // milliseconds the pitch has stayed near the candidate
    float lostTime = 0.0f;      // milliseconds without a valid pitch

    bool operator== (const TunerPitchState&) const = default;
};

namespace tuner_pitch
{
constexpr float lowestFrequencyHz = 38.0f, highestFrequencyHz = 1000.0f;

// Advances the state by one reading: frequencyHz is 0 (or out of range) when there is no pitch,
// elapsedMs the time since the previous reading.
void update (TunerPitchState& state, float frequencyHz, float elapsedMs);

// "C" to "B" for the note's pitch class, and the octave (MIDI note 69 is A 4).
const char* noteName (int midiNote);
int octave (int midiNote);
} // namespace tuner_pitch
