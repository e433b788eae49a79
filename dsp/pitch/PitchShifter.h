#pragma once

namespace brekka::dsp
{
// Placeholder until the pitch-shift engine lands: passes audio through, reports no latency.
class PitchShifter
{
public:
    void prepare (double, int, int) {}
    void reset() {}
    void setSemitones (int value) { semitones = value < -12 ? -12 : (value > 12 ? 12 : value); }
    void setEnabled (bool value) { enabled = value; }
    void process (float* const*, int, int) {}
    int getSemitones() const { return semitones; }
    bool isEnabled() const { return enabled; }
    bool isActive() const { return false; }
    int getLatencySamples() const { return 0; }

private:
    int semitones = 0;
    bool enabled = false;
};
} // namespace brekka::dsp
