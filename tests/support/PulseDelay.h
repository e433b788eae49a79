#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

// The delay of a short pulse through a prepared processor. The pulse is the same signal in time at
// every rate (a Gaussian far narrower than a millisecond, so it has no content near any Nyquist
// frequency), and the delay is read from the phase of the response at low frequencies, where the
// few samples a resampler adds turn the phase by a small part of a cycle. Comparing the delay at a
// rate with the delay at 48 kHz takes out whatever delay the sound itself has (filters, captures,
// cabinet), which is the same at every rate.
namespace pulse_delay
{
constexpr double pulseTimeSeconds = 0.005;
constexpr double pulseWidthSeconds = 0.0001;
constexpr double recordSeconds = 0.3;

// Feeds warmUpBlocks blocks of silence, then the pulse on every input channel, and returns what
// channel 0 gives from the pulse's block on.
inline std::vector<float> pulseResponse (juce::AudioProcessor& processor, double rate, int blockSize,
                                         float amplitude, int warmUpBlocks = 100)
{
    const int channels =
        std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < warmUpBlocks; ++i)
    {
        block.clear();
        processor.processBlock (block, midi);
    }

    const auto length = (size_t) std::ceil (recordSeconds * rate);
    std::vector<float> response;
    response.reserve (length + (size_t) blockSize);
    for (size_t start = 0; start < length; start += (size_t) blockSize)
    {
        block.clear();
        for (int i = 0; i < blockSize; ++i)
        {
            const double t = ((double) start + i) / rate - pulseTimeSeconds;
            const auto sample = (float) (amplitude * std::exp (-0.5 * std::pow (t / pulseWidthSeconds, 2.0)));
            for (int channel = 0; channel < processor.getTotalNumInputChannels(); ++channel)
                block.setSample (channel, i, sample);
        }
        processor.processBlock (block, midi);
        response.insert (response.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }
    return response;
}

inline std::complex<double> spectrumAt (const std::vector<float>& signal, double rate, double frequencyHz)
{
    std::complex<double> sum;
    const double step = -2.0 * juce::MathConstants<double>::pi * frequencyHz / rate;
    for (size_t n = 0; n < signal.size(); ++n)
        sum += (double) signal[n] * std::polar (1.0, step * (double) n);
    return sum;
}

// How much later the response at one rate arrives than the reference response, in seconds: the
// median over a few low frequencies of the phase difference turned into time.
inline double delayAfterSeconds (const std::vector<float>& response, double rate,
                                 const std::vector<float>& reference, double referenceRate)
{
    std::vector<double> delays;
    for (const double frequencyHz : { 150.0, 200.0, 250.0, 300.0, 350.0, 400.0 })
    {
        const auto ratio =
            spectrumAt (response, rate, frequencyHz) / spectrumAt (reference, referenceRate, frequencyHz);
        delays.push_back (-std::arg (ratio) / (2.0 * juce::MathConstants<double>::pi * frequencyHz));
    }
    std::nth_element (delays.begin(), delays.begin() + (long) delays.size() / 2, delays.end());
    return delays[delays.size() / 2];
}
} // namespace pulse_delay
