#pragma once

#include <memory>

namespace brekka::dsp
{
// The chamber reverb's shimmer voice: replaces its input by the shifted signal only (no dry part),
// normally one channel at +12 semitones. An unprepared shifter outputs silence.
//
// Construction, preparation and destruction happen while no audio is processed; reset, the setter
// and process run on the audio thread and allocate nothing. Movable, not copyable.
class ShimmerPitchShifter
{
public:
    ShimmerPitchShifter();
    ~ShimmerPitchShifter();
    ShimmerPitchShifter (ShimmerPitchShifter&&) noexcept;
    ShimmerPitchShifter& operator= (ShimmerPitchShifter&&) noexcept;
    ShimmerPitchShifter (const ShimmerPitchShifter&) = delete;
    ShimmerPitchShifter& operator= (const ShimmerPitchShifter&) = delete;

    // maximumBlockSize is not needed: the shifter works frame by frame.
    void prepare (double sampleRate, int maximumBlockSize, int numChannels);
    void reset() noexcept;

    void setSemitones (int value) noexcept;

    bool isPrepared() const noexcept;
    int getLatencySamples() const noexcept;

    // Wet output in place on at most two channels.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
    void process (float* samples, int numSamples) noexcept;

    int getSemitones() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
};
} // namespace brekka::dsp
