/*
 * Finds the pitch of the incoming signal and publishes it in tunerFrequency, where 0 means no
 * pitch. prepareTuner must run first, as it sizes the buffers that the other two methods use.
 * processTuner fills the ring across blocks, hands an ordered copy to detectPitch, updates the
 * meters and then silences the block.
 */
#include "engine/Meters.h"
#include "engine/PluginProcessor.h"

#include <cmath>

// Tuner pitch detection: the input mixed to mono, low-passed and decimated to about 12 kHz into a
// 60 ms ring; every 20 ms the normalised square difference function of the ring gives the period.

void VORTELUXAudioProcessor::prepareTuner (double sampleRate)
{
    const double fs = sampleRate;
    // The factor is cut to a whole number, so the reduced rate varies: 48 kHz gives 4 and 12000
    // Hz, 44.1 kHz gives 3 and 14700 Hz.
    tunerDecimation = std::max (1, (int) (fs / 12000.0));
    tunerDecimatedRate = fs / tunerDecimation;

    // Fourth-order Butterworth low-pass ahead of the decimation, as two second-order sections (our
    // own sections: clearing their state takes no lock on the audio thread).
    const double cornerHz = std::min (0.2 * fs, 1800.0);
    const double w = 1.0 / std::tan (juce::MathConstants<double>::pi * cornerHz / fs);
    // The 1/Q values of the two sections of a fourth-order Butterworth filter, 2 cos(pi/8) and 2
    // cos(3 pi/8).
    const double dampings[2] = { 1.84775906552, 0.765366844155 };
    for (int section = 0; section < 2; ++section)
    {
        const double d = dampings[section];
        const double n = 1.0 / (1.0 + d * w + w * w);
        auto& filter = tunerLowPass[(size_t) section];
        filter.b0 = (float) n;
        filter.b1 = (float) (2.0 * n);
        filter.b2 = (float) n;
        filter.a1 = (float) (2.0 * n * (1.0 - w * w));
        filter.a2 = (float) (n * (1.0 - d * w + w * w));
        filter.reset();
    }

    tunerMinLag = std::max (2, (int) (tunerDecimatedRate * 0.001));            // 1000 Hz
    tunerMaxLag = (int) (tunerDecimatedRate * 0.02631578947368421);           // 38 Hz
    // At 12 kHz the lags run from 12 to 315 and the ring holds 720 samples. Twice the longest lag
    // is the minimum, so that even the lowest note is compared over at least a full period.
    tunerRingSize = std::max (2 * tunerMaxLag + 32, (int) (tunerDecimatedRate * 0.06)); // 60 ms
    tunerRing.assign ((size_t) tunerRingSize, 0.0f);
    tunerFrame.assign ((size_t) tunerRingSize, 0.0f);
    tunerNsdf.assign ((size_t) tunerMaxLag + 2, 0.0f);

    tunerWriteIndex = 0;
    tunerHopCounter = 0;
    tunerHopSize = std::max (1, (int) (tunerDecimatedRate * 0.02)); // 20 ms
    tunerDecimationCounter = 0;
    tunerFilled = 0;
    tunerActive = false;
    tunerFrequency.store (0.0f);
}

void VORTELUXAudioProcessor::processTuner (juce::AudioBuffer<float>& chunk, int numIn)
{
    const int n = chunk.getNumSamples();
    // The first block after a pause starts from an empty ring, so that old samples do not mix with
    // new ones. Filling in place allocates nothing.
    if (! tunerActive)
    {
        std::fill (tunerRing.begin(), tunerRing.end(), 0.0f);
        tunerWriteIndex = tunerDecimationCounter = tunerFilled = tunerHopCounter = 0;
        for (auto& section : tunerLowPass)
            section.reset();
        tunerActive = true;
    }

    const auto peakOf = [&] (int channel)
    { return channel < chunk.getNumChannels() ? peakLevel (chunk.getReadPointer (channel), n) : 0.0f; };
    // Taken before the block is cleared at the end; a channel the block does not have reads as 0.
    const float peakLeft = peakOf (0), peakRight = peakOf (1);

    if (tunerRingSize >= 1)
    {
        const float mixScale = 1.0f / (float) std::max (1, numIn);
        for (int i = 0; i < n; ++i)
        {
            float s = 0.0f;
            for (int channel = 0; channel < numIn; ++channel)
                s += chunk.getSample (channel, i);
            float y = s * mixScale;
            for (auto& section : tunerLowPass)
            {
                y = section.process (y);
                // Tiny values become zero so that they reach neither the next section nor the
                // ring.
                if (std::abs (y) < 1e-8f)
                    y = 0.0f;
            }
            // The low-pass has to see the full-rate signal, but only one output in tunerDecimation
            // is kept. The counter carries on across blocks, which keeps the spacing even.
            if (++tunerDecimationCounter >= tunerDecimation)
            {
                tunerDecimationCounter = 0;
                tunerRing[(size_t) tunerWriteIndex] = y;
                tunerWriteIndex = (tunerWriteIndex + 1) % tunerRingSize;
                tunerFilled = std::min (tunerFilled + 1, tunerRingSize);
                ++tunerHopCounter;
            }
        }

        if (tunerFilled == tunerRingSize && tunerHopCounter >= tunerHopSize)
        {
            // Keeps the remainder so the rhythm holds. With a hop of 240, a count of 500 leads to
            // one analysis and leaves 20.
            tunerHopCounter %= tunerHopSize;
            const auto oldest = tunerRing.begin() + tunerWriteIndex; // oldest sample first
            // The inner copy places the older part first and returns where the newer part
            // continues.
            std::copy (tunerRing.begin(), oldest, std::copy (oldest, tunerRing.end(), tunerFrame.begin()));
            const float frequency = detectPitch (tunerFrame.data(), tunerRingSize);
            tunerFrequency.exchange (frequency > 0.0f ? frequency : 0.0f);
        }
    }

    updateInputMeters (peakLeft, peakRight, n);
    decayOutputMeters();
    chunk.clear();
}

// Returns the frequency in Hz, or 0 when the frame is too short, too quiet or not periodic enough.
float VORTELUXAudioProcessor::detectPitch (const float* frame, int frameLength)
{
    const int maxLag = std::min (frameLength - 1, tunerMaxLag);
    const int minLag = std::max (2, tunerMinLag);
    // A peak needs a neighbour on both sides, and the longest lag must fit the buffer sized in
    // prepareTuner.
    if (maxLag < minLag + 2 || maxLag >= (int) tunerNsdf.size())
        return 0.0f;

    double energy = 0.0;
    for (int i = 0; i < frameLength; ++i)
        energy += (double) frame[i] * frame[i];
    // An RMS below 0.003, about -50 dB relative to full scale, is treated as silence.
    if (std::sqrt (energy / std::max (1, frameLength)) < 0.003)
        return 0.0f;

    float* nsdf = tunerNsdf.data();
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double r = 0.0, m = 0.0;
        for (int i = 0; i < frameLength - lag; ++i)
        {
            const double a = frame[i], b = frame[i + lag];
            r += a * b;
            m += a * a + b * b;
        }
        // Dividing by the energy of the overlapping parts keeps the result within -1..1 although
        // longer lags compare fewer samples; an exact repeat gives 1.
        nsdf[lag] = m > 1e-12 ? (float) (2.0 * r / m) : 0.0f;
    }

    // Strict on the left only, so two equal samples at the top count as one peak. It reads both
    // neighbours, which is why the loops stop one short of the ends.
    const auto isPeak = [nsdf] (int lag) { return nsdf[lag] > nsdf[lag - 1] && nsdf[lag] >= nsdf[lag + 1]; };
    float highest = 0.0f;
    for (int lag = minLag + 1; lag <= maxLag - 1; ++lag)
        if (isPeak (lag))
            highest = std::max (highest, nsdf[lag]);
    if (highest < 0.4f)
        return 0.0f;

    // The first peak close to the highest one: the fundamental, not a multiple of its period.
    int chosen = -1;
    // With peaks of 0.95 at lag 109 and 0.97 at lag 218 the threshold is 0.873, so 109 is chosen:
    // 110 Hz at a 12 kHz rate, not 55.
    for (int lag = minLag + 1; lag <= maxLag - 1 && chosen < 0; ++lag)
        if (isPeak (lag) && nsdf[lag] >= 0.9f * highest)
            chosen = lag;
    if (chosen < 0)
        return 0.0f;

    // A parabola through the peak and its neighbours gives a fractional lag. Values 0.90, 0.96,
    // 0.94 around lag 100 give h = -0.08 and delta = 0.25, so the period is 100.25. If the three
    // are almost in line, the whole lag stands.
    double period = chosen;
    const double h = (double) nsdf[chosen - 1] - 2.0 * nsdf[chosen] + nsdf[chosen + 1];
    if (std::abs (h) > 1e-9)
    {
        const double delta = 0.5 * ((double) nsdf[chosen - 1] - nsdf[chosen + 1]) / h;
        if (delta > -1.0 && delta < 1.0)
            period = chosen + delta;
    }
    return period >= 1.0 ? (float) (tunerDecimatedRate / period) : 0.0f;
}
