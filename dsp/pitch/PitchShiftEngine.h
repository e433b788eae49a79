#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brekka::dsp
{
// 48000 Hz for a rate that is not finite, otherwise the rate limited to 8000..768000 Hz.
double clampSampleRate (double rate) noexcept;

// Time-domain pitch shifter by whole semitones (-12..12) for one or two channels.
//
// The input goes into a ring; two fractional read heads move through it at the pitch ratio. The
// heard (active) head drifts towards the write position (up) or away from it (down); before it gets
// too close or too far, the idle head is placed one pitch period further back or forward and the
// output crossfades to it over 2 ms with a sin^2 curve, after which the heads swap roles. The period
// comes from a normalised cross-correlation tracker on a 900 Hz low-passed signal decimated to about
// 4 kHz, refined on the full-rate ring. A high-band onset detector re-synchronises the heads right
// after a transient; a low-band one resets the period at a new note and re-synchronises too. Both
// channels of a stereo signal share the heads, the period and the detectors.
//
// prepare allocates; reset and processFrame do not and may run on the audio thread.
class PitchShiftEngine
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int minSemitones = -12;
    static constexpr int maxSemitones = 12;
    // The latency the front ends report to their owners, whose alignment is built on it; the heads'
    // own delay follows the shift and the period and is not reported.
    static constexpr int reportedLatencySamples = 4;

    PitchShiftEngine();

    // A rate that is not finite or not above 0 resets the engine and leaves it unprepared.
    void prepare (double sampleRate, int numChannels);
    void reset() noexcept;

    // One frame: input and output each hold maxChannels samples; with one channel prepared the second
    // input is ignored and the second output is 0. An unprepared engine outputs silence.
    void processFrame (int semitones, const float* input, float* output) noexcept;

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return channels; }
    int getRingSize() const noexcept { return (int) ringMask + 1; }
    int getFadeLength() const noexcept { return fadeLength; }
    // Delay of both heads after a reset, in samples: the output delay while the shift is 0.
    double getInitialDelay() const noexcept { return minDistance + defaultPeriod; }
    double getDefaultPeriod() const noexcept { return defaultPeriod; }
    double getPeriod() const noexcept { return period; }
    bool isSplicing() const noexcept { return splicing; }
    int getAppliedSemitones() const noexcept { return appliedSemitones; }

private:
    static constexpr int historySize = 1024;
    static constexpr int correlationLength = 128;
    static constexpr int maxSearchLag = 300;
    static constexpr int sinSquaredSteps = 2048;
    static constexpr int lowPassStages = 4;
    static constexpr int noSemitones = 99;
    // Per-call cache of full-rate correlations: covers e0 - decimation - 1 .. e0 + decimation + 1
    // for the largest decimation (768000 Hz / 4000).
    static constexpr int refineCacheSize = 2 * 192 + 8;

    void computeSettings (double rate, int numChannels);
    void analysisStep() noexcept;
    void trackPeriod() noexcept;
    double refinePeriod (double periodEstimate, bool narrow) noexcept;
    double correlationAt (int lag) noexcept;
    double computeCorrelation (int lag) const noexcept;
    void requestResync (int offset) noexcept;
    void placeIdleHead (double delay) noexcept;

    double distance (double position) const noexcept;
    double wrap (double position) const noexcept;
    float read (int channel, double position) const noexcept;

    // Rate-dependent settings.
    double sampleRate = 48000.0;
    int channels = 1;
    double defaultPeriod = 1152.0;
    double maxPeriod = 2880.0;
    int fadeLength = 96;
    int minDistance = 100;
    std::uint64_t ringMask = 8191;
    int decimation = 12;
    double analysisRate = 4000.0;
    int minLag = 8;
    int maxLag = 240;
    int analysisInterval = 64;
    float coefLowPass900 = 0.0f;
    float coefBand1800 = 0.0f;
    float coefHighFast = 0.0f, coefHighSlow = 0.0f;
    float coefLowFast = 0.0f, coefLowSlow = 0.0f;
    std::array<float, sinSquaredSteps + 1> sinSquaredTable {};
    std::vector<float> fadeCurve;
    std::array<double, 25> ratioTable {};
    bool prepared = false;

    // Running state.
    std::array<std::vector<float>, maxChannels> rings;
    std::uint64_t writePos = 0;
    double readPos[2] { 0.0, 0.0 };
    int activeHead = 0;
    bool splicing = false;
    int fadeIndex = 0;
    bool needsInit = true;
    double ratio = 1.0;
    int appliedSemitones = noSemitones;
    double period = 1152.0, candidatePeriod = 1152.0;
    float lowPassState[maxChannels][lowPassStages] {};
    float bandState[maxChannels] {};
    float highEnergy = 0.0f;
    int decimationCounter = 0;
    float history[maxChannels][historySize] {};
    int historyIndex = 0, historyFill = 0;
    float highFast = 0.0f, highSlow = 0.0f;
    bool highRising = false;
    std::uint64_t highOnsetStart = 0;
    int highHold = 0;
    float lowFast = 0.0f, lowSlow = 0.0f;
    bool lowRising = false;
    int lowRiseAge = 0, lowHold = 0;
    std::uint64_t lowOnsetCount = 0;
    int analysisCounter = 0;
    bool confident = false;
    int skipCount = 0, weakCount = 0, confirmCount = 0;
    double refinedCorrelation = 0.0;
    bool refineAtEdge = false;
    bool resyncPending = false;
    int resyncAge = 0;
    std::uint64_t resyncCount = 0, lastResyncSample = 0;
    std::uint64_t sampleCount = 0;

    // Scratch of one refinePeriod call: the reference taken from the ring and the correlations so far.
    float reference[maxChannels][correlationLength] {};
    double referenceEnergy = 0.0;
    int refineCacheFirstLag = 0;
    std::array<double, refineCacheSize> refineCache {};
    std::array<bool, refineCacheSize> refineCacheValid {};
};
} // namespace brekka::dsp
