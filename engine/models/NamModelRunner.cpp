#include "engine/models/NamModelRunner.h"

#include "engine/models/NamModelLoading.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double directRateToleranceHz = 0.5;
constexpr size_t interpolatorReserve = 8; // look-ahead kept back on both sides of the model
constexpr size_t minimumPrefill = 16;     // model-rate samples of silence that set the latency
constexpr size_t largestPrefill = 256;
constexpr double interpolatorDelay = 2.0; // samples of its input that a Lagrange interpolator delays
constexpr double filterCeilingHz = 21500.0;
constexpr double filterCutoffFraction = 0.45;

// The two sections of a fourth-order Butterworth low-pass.
constexpr float butterworthQ[] = {0.5411961f, 1.3065629f};

// Model-rate samples of silence that the output FIFO starts with: enough that no call ever finds
// it short. Both interpolators keep a reserve of 8 samples, so the model's output lags the input
// by up to 10 host samples (reserve and rounding), and a read needs 8 model samples more than it
// takes (plus rounding): 10 x modelToHost + 11 covers both for blocks of any length.
size_t outputPrefillFor (double modelToHostRatio)
{
    const auto needed = (size_t)std::ceil (10.0 * modelToHostRatio) + 11;
    return std::clamp (needed, minimumPrefill, largestPrefill);
}

// Group delay at 0 Hz of a biquad, in samples: the delay its low-pass adds to the pass band.
double groupDelayAtDc (const juce::dsp::IIR::Coefficients<float>& biquad)
{
    const float* c = biquad.coefficients.begin(); // b0 b1 b2 a1 a2, normalised
    return (c[1] + 2.0 * c[2]) / (c[0] + c[1] + c[2]) - (c[3] + 2.0 * c[4]) / (1.0 + c[3] + c[4]);
}
} // namespace

//==============================================================================
void NamModelRunner::SampleFifo::setCapacity (size_t newCapacity)
{
    capacity = newCapacity;
    storage.assign (2 * capacity, 0.0f);
    clear();
}

void NamModelRunner::SampleFifo::clear() noexcept
{
    readPosition = 0;
    count = 0;
}

bool NamModelRunner::SampleFifo::write (const float* source, size_t numSamples) noexcept
{
    if (capacity - count < numSamples)
        return false;

    const size_t writePosition = (count + readPosition) % capacity;
    const size_t first = std::min (capacity - writePosition, numSamples);
    std::copy (source, source + first, storage.data() + writePosition);
    std::copy (source, source + first, storage.data() + writePosition + capacity);
    std::copy (source + first, source + numSamples, storage.data());
    std::copy (source + first, source + numSamples, storage.data() + capacity);
    count += numSamples;
    return true;
}

void NamModelRunner::SampleFifo::drop (size_t numSamples) noexcept
{
    numSamples = std::min (numSamples, count);
    count -= numSamples;
    if (capacity > 0)
        readPosition = (readPosition + numSamples) % capacity;
}

//==============================================================================
void NamModelRunner::prepare (double hostSampleRate, int maximumBlockSize)
{
    hostRate = hostSampleRate > 1.0 ? hostSampleRate : modelSampleRate;
    modelRate = modelSampleRate;
    resampling = std::abs (hostRate - modelRate) > directRateToleranceHz;

    inputFifo.clear();
    outputFifo.clear();
    toModelInterpolator.reset();
    toHostInterpolator.reset();
    latencySamples = 0;
    hostAboveModel = false;
    hostBelowModel = false;
    if (!resampling)
        return;

    hostToModelRatio = hostRate / modelRate;
    modelToHostRatio = modelRate / hostRate;

    const size_t hostSpan = 4 * (size_t)std::max (64, maximumBlockSize);
    const size_t modelSpan = (size_t)std::ceil ((double)hostSpan / hostToModelRatio) + 32;
    modelBlock.assign (modelSpan, 0.0f);
    inputFifo.setCapacity (2 * hostSpan + 64);
    outputFifo.setCapacity (2 * modelSpan + 64);

    outputPrefill = outputPrefillFor (modelToHostRatio);
    writePrefill();

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    if (hostRate > modelRate)
    {
        hostAboveModel = true;
        const double cutoffHz = std::min (filterCutoffFraction * modelRate, filterCeilingHz);
        for (size_t section = 0; section < 2; ++section)
        {
            filters[section].coefficients =
                Coefficients::makeLowPass (hostRate, (float)cutoffHz, butterworthQ[section]);
            filters[2 + section].coefficients =
                Coefficients::makeLowPass (hostRate, (float)cutoffHz, butterworthQ[section]);
        }
        for (size_t i = 0; i < 4; ++i)
            filters[i].reset();
    }
    else
    {
        hostBelowModel = true;
        const double cutoffHz = std::min (filterCutoffFraction * hostRate, filterCeilingHz);
        for (size_t section = 0; section < 2; ++section)
            filters[4 + section].coefficients =
                Coefficients::makeLowPass (modelRate, (float)cutoffHz, butterworthQ[section]);
        filters[4].reset();
        filters[5].reset();
    }

    // The delay of the pass band, in host samples: the prefill and both interpolators, plus the
    // low-passes of whichever side filters.
    double filterDelay = 0.0;
    for (size_t i = 0; i < filters.size(); ++i)
        if ((i < 4 && hostAboveModel) || (i >= 4 && hostBelowModel))
            filterDelay += groupDelayAtDc (*filters[i].coefficients) * (i < 4 ? 1.0 : hostToModelRatio);
    const double delay =
        ((double)outputPrefill + interpolatorDelay) * hostToModelRatio + interpolatorDelay + filterDelay;
    latencySamples = (int)std::lround (delay);
}

void NamModelRunner::reset() noexcept
{
    toModelInterpolator.reset();
    toHostInterpolator.reset();
    inputFifo.clear();
    outputFifo.clear();
    for (auto& filter : filters)
        filter.reset();

    if (resampling)
        writePrefill();
}

void NamModelRunner::writePrefill() noexcept
{
    const std::array<float, largestPrefill> silence{};
    outputFifo.write (silence.data(), outputPrefill);
}

void NamModelRunner::filterInPlace (size_t first, float* samples, int numSamples) noexcept
{
    for (size_t i = first; i < first + 2; ++i)
        for (int s = 0; s < numSamples; ++s)
            samples[s] = filters[i].processSample (samples[s]);
}

void NamModelRunner::silence (float* samples, int numSamples) noexcept
{
    std::fill (samples, samples + numSamples, 0.0f);
}

void NamModelRunner::process (nam::DSP& model, float* samples, int numSamples) noexcept
{
    if (!resampling)
    {
        processModelInPlace (model, samples, numSamples);
        return;
    }
    if (numSamples < 1)
        return;

    if (hostAboveModel)
        filterInPlace (0, samples, numSamples);

    if (!inputFifo.write (samples, (size_t)numSamples))
    {
        silence (samples, numSamples);
        return;
    }

    // Convert what the input FIFO holds, beyond the interpolator's reserve, to the model rate.
    const double available = (double)inputFifo.size() - (double)interpolatorReserve;
    const long long modelSamples = (long long)std::floor (available / hostToModelRatio);
    if (modelSamples > 0)
    {
        const int k = (int)std::min<long long> (modelSamples, (long long)modelBlock.size());
        const int used =
            toModelInterpolator.process (hostToModelRatio, inputFifo.readPointer(), modelBlock.data(), k);
        inputFifo.drop ((size_t)std::max (0, used));

        processModelInPlace (model, modelBlock.data(), k);
        if (hostBelowModel)
            filterInPlace (4, modelBlock.data(), k);

        if (!outputFifo.write (modelBlock.data(), (size_t)k))
        {
            silence (samples, numSamples);
            return;
        }
    }

    const size_t needed = (size_t)std::ceil (numSamples * modelToHostRatio) + interpolatorReserve;
    if (outputFifo.size() < needed)
        silence (samples, numSamples);
    else
    {
        const int used =
            toHostInterpolator.process (modelToHostRatio, outputFifo.readPointer(), samples, numSamples);
        outputFifo.drop ((size_t)std::max (0, used));
    }

    if (hostAboveModel)
        filterInPlace (2, samples, numSamples);
}
