#pragma once

#include <memory>

namespace brekka::dsp
{
// The transpose: shifts the first one or two channels in place by -12..12 semitones. Switching on
// keeps the output dry for 40 ms while the shifter fills, then fades the shifted signal in over
// 20 ms; switching off, and stepping to 0 semitones, fade it out over 20 ms. While off, the signal
// is untouched and the shifter does not run.
//
// Construction, preparation and destruction happen while no audio is processed; reset, the setters
// and process run on the audio thread and allocate nothing. Movable, not copyable.
class PitchShifter
{
public:
    PitchShifter();
    ~PitchShifter();
    PitchShifter (PitchShifter&&) noexcept;
    PitchShifter& operator= (PitchShifter&&) noexcept;
    PitchShifter (const PitchShifter&) = delete;
    PitchShifter& operator= (const PitchShifter&) = delete;

    // maximumBlockSize is not needed: the shifter works frame by frame.
    void prepare (double sampleRate, int maximumBlockSize, int numChannels);
    void reset() noexcept;

    void setSemitones (int value) noexcept;
    void setEnabled (bool value) noexcept;

    // In place; at most two channels; null channel pointers are skipped.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
    void process (float* samples, int numSamples) noexcept;

    int getSemitones() const noexcept;
    bool isEnabled() const noexcept;
    // Running as seen after the last process or preparation.
    bool isActive() const noexcept;
    int getLatencySamples() const noexcept;

private:
    struct State;
    void startFromPreparation() noexcept;

    std::unique_ptr<State> state;
};
} // namespace brekka::dsp
