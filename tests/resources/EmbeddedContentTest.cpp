// The embedded cabinets and capture documents: present under their exact names, in the formats the
// loaders expect, and shaped like what they are meant to be.

#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <complex>

namespace
{
// Searches by the original file name, because the resource names are C++ identifiers and differ
// from it. The two name arrays run in parallel, so the index found in one selects the entry of the
// other. The result is a copy of the data, or an empty block when no file has that name; callers
// check the size or the reader made from it.
juce::MemoryBlock embeddedFile (const juce::String& fileName)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (fileName == BinaryData::originalFilenames[i])
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            return {data, static_cast<size_t> (size)};
        }
    }
    return {};
}

double magnitudeDb (const float* samples, int count, double frequencyHz, double sampleRate)
{
    std::complex<double> sum;
    for (int k = 0; k < count; ++k)
        sum += static_cast<double> (samples[k]) *
               std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequencyHz * k / sampleRate);
    return 20.0 * std::log10 (std::abs (sum) + 1e-12);
}

// Averages the decibel values, not the powers, at 16 points spaced evenly in pitch, so each octave
// weighs the same. Both ends are included: from 1000 to 4000 Hz, j = 0 gives 1000 and j = 15 gives
// 4000. loHz must be above zero.
double meanDb (const float* samples, int count, double loHz, double hiHz, double sampleRate)
{
    constexpr int pointCount = 16;
    double sum = 0.0;
    for (int j = 0; j < pointCount; ++j)
        sum +=
            magnitudeDb (samples, count, loHz * std::pow (hiHz / loHz, j / (pointCount - 1.0)), sampleRate);
    return sum / pointCount;
}

struct CabinetCase
{
    const char* fileName;
    int frames;
};

class EmbeddedCabinet : public ::testing::TestWithParam<CabinetCase>
{
};

TEST_P (EmbeddedCabinet, IsStereo24BitAt48kWithItsFrameCount)
{
    const auto block = embeddedFile (GetParam().fileName);
    ASSERT_GT (block.getSize(), 0u) << GetParam().fileName << " is not embedded";
    juce::WavAudioFormat wav;
    // The stream reads the block's memory without copying it, so the block has to outlive the
    // reader; being declared first, it is destroyed last. The reader owns the stream, and the
    // final true deletes the stream if opening fails.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (block, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->lengthInSamples, GetParam().frames);
}

TEST_P (EmbeddedCabinet, SoundsLikeACabinetFromTwoMicrophonePositions)
{
    const auto block = embeddedFile (GetParam().fileName);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (block, false), true));
    ASSERT_NE (reader, nullptr);
    const int frames = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> ir (2, frames);
    ASSERT_TRUE (reader->read (&ir, 0, frames, 0, true, true));
    constexpr double rate = 48000.0;
    constexpr int earlyFrames = 240; // 5 ms

    for (int ch = 0; ch < 2; ++ch)
    {
        const float* h = ir.getReadPointer (ch);
        // An exact zero, not a small value: a response that ends above zero is cut off with a
        // step.
        EXPECT_EQ (h[frames - 1], 0.0f) << "channel " << ch << " is not faded to zero";
        double early = 0.0, total = 0.0;
        // Until the loop ends, total holds only the energy after the first 240 frames. Adding
        // early below makes it the whole, so early / total is a share between 0 and 1.
        for (int k = 0; k < frames; ++k)
            (k < earlyFrames ? early : total) += static_cast<double> (h[k]) * h[k];
        total += early;
        EXPECT_GT (early / total, 0.9) << "channel " << ch << ": energy is not at the front (minimum phase)";

        // The limits are relative to other bands of the same channel, so the overall level of the
        // file does not matter.
        const double presenceDb = meanDb (h, frames, 1000.0, 4000.0, rate);
        EXPECT_LT (magnitudeDb (h, frames, 10000.0, rate), presenceDb - 15.0)
            << "no roll-off, channel " << ch;
        EXPECT_LT (magnitudeDb (h, frames, 40.0, rate), meanDb (h, frames, 80.0, 250.0, rate) - 12.0)
            << "no low cut below the resonance, channel " << ch;
    }
    // The energy of left minus right, relative to the energy of left. A mere level change of 10 %
    // gives 0.1 * 0.1 = 0.01, which is not above the limit, so the channels have to differ by more
    // than that.
    double difference = 0.0, energy = 0.0;
    for (int k = 0; k < frames; ++k)
    {
        const double d = ir.getSample (0, k) - ir.getSample (1, k);
        difference += d * d;
        energy += static_cast<double> (ir.getSample (0, k)) * ir.getSample (0, k);
    }
    EXPECT_GT (difference / energy, 0.01) << "left and right are the same microphone";
}

// The open back loses some bass to its rear wave, but not the low strings' fundamentals: down at
// 120 Hz it stays within 3 dB of its midrange, and its bass still sits below the closed back's.
TEST (EmbeddedCabinets, TheOpenBackReachesTheLowStringsAndStaysLighterThanTheClosedBack)
{
    constexpr double rate = 48000.0;
    // A fatal assertion cannot be used in a lambda that returns a value, so a file that is absent
    // or unreadable yields a buffer of zero frames, and the assertions after the calls stop the
    // test.
    const auto read = [] (const char* name)
    {
        const auto block = embeddedFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (block, false), true));
        juce::AudioBuffer<float> ir (2, reader != nullptr ? (int) reader->lengthInSamples : 0);
        if (reader != nullptr)
            reader->read (&ir, 0, ir.getNumSamples(), 0, true, true);
        return ir;
    };
    const auto openBack = read ("CAB2.wav"), closedBack = read ("CAB1.wav");
    ASSERT_GT (openBack.getNumSamples(), 0);
    ASSERT_GT (closedBack.getNumSamples(), 0);
    // Bass relative to the midrange of the same response, so that a difference in loudness between
    // the two cabinets cancels out of the comparison.
    const auto bassOverMid = [&] (const juce::AudioBuffer<float>& ir, int ch)
    {
        const float* h = ir.getReadPointer (ch);
        return meanDb (h, ir.getNumSamples(), 60.0, 160.0, rate)
               - meanDb (h, ir.getNumSamples(), 200.0, 4000.0, rate);
    };
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* h = openBack.getReadPointer (ch);
        const int n = openBack.getNumSamples();
        EXPECT_GT (magnitudeDb (h, n, 120.0, rate), meanDb (h, n, 200.0, 4000.0, rate) - 3.0)
            << "channel " << ch;
        EXPECT_LT (bassOverMid (openBack, ch), bassOverMid (closedBack, ch)) << "channel " << ch;
    }
}

// Each case runs both parameterised tests. At 48 kHz, 3361 frames are about 70 ms and 1536 frames
// are 32 ms.
INSTANTIATE_TEST_SUITE_P (Cabinets, EmbeddedCabinet,
                          ::testing::Values (CabinetCase{"CAB1.wav", 3361}, CabinetCase{"CAB2.wav", 3361},
                                             CabinetCase{"CAB3.wav", 1536}));

TEST (EmbeddedCaptures, AllEighteenAreVersion070WaveNetDocumentsWithRisingGain)
{
    for (const char* prefix : {"amp", "bamp"})
    {
        // Starts anew for each prefix and below the allowed range, so the first capture may have a
        // gain of exactly 0.0. After that each gain must be strictly greater than the last, and
        // the ninth must reach 1.0.
        double previousGain = -1.0;
        for (int index = 1; index <= 9; ++index)
        {
            const auto name = juce::String::formatted ("%s%02d.nam", prefix, index);
            SCOPED_TRACE (name.toStdString());
            const auto block = embeddedFile (name);
            ASSERT_GT (block.getSize(), 0u) << "not embedded";
            // Malformed JSON makes parse throw, and at() throws on an absent key; GoogleTest
            // reports either as a failure and ends the test.
            const auto doc = nlohmann::json::parse (block.toString().toStdString());
            EXPECT_EQ (doc.at ("architecture"), "WaveNet");
            EXPECT_EQ (doc.at ("version"), "0.7.0");
            EXPECT_EQ (doc.at ("sample_rate"), 48000);
            const auto& metadata = doc.at ("metadata");
            EXPECT_EQ (metadata.at ("input_level_dbu").get<double>(), 8.0);
            EXPECT_EQ (metadata.at ("output_level_dbu").get<double>(), 15.0);
            EXPECT_TRUE (metadata.at ("loudness").is_number());
            EXPECT_TRUE (metadata.contains ("date"));
            const double gain = metadata.at ("gain").get<double>();
            EXPECT_GT (gain, previousGain);
            EXPECT_GE (gain, 0.0);
            EXPECT_LE (gain, 1.0);
            previousGain = gain;

            const auto& layers = doc.at ("config").at ("layers");
            // Fatal, because the lines below index both layer arrays.
            ASSERT_EQ (layers.size(), 2u);
            EXPECT_EQ (layers[0].at ("channels"), 8);
            EXPECT_EQ (layers[1].at ("channels"), 4);
            size_t expectedWeights = 1; // the head scale
            for (const auto& layer : layers)
            {
                const size_t ch = layer.at ("channels"), in = layer.at ("input_size"),
                             head = layer.at ("head_size");
                const size_t kernel = layer.at ("kernel_size"), dilations = layer.at ("dilations").size();
                EXPECT_EQ (dilations, 10u);
                // The weight formula depends on this: a gated layer needs twice the convolution
                // outputs and so more weights.
                EXPECT_FALSE (layer.at ("gated").get<bool>());
                // Per layer array: the input projection without bias, then for each dilation the
                // convolution with its bias, one weight per channel for the condition signal, and
                // the 1x1 convolution with its bias, and last the head projection with an optional
                // bias. With 8 channels and a kernel of 3, for example, one dilation takes 192 + 8
                // + 8 + 64 + 8 = 280 weights and ten take 2800.
                expectedWeights += ch * in + dilations * (ch * ch * kernel + ch + ch + ch * ch + ch) +
                                   head * ch + (layer.at ("head_bias").get<bool>() ? head : 0);
            }
            EXPECT_EQ (doc.at ("weights").size(), expectedWeights);
        }
        EXPECT_DOUBLE_EQ (previousGain, 1.0);
    }
}
} // namespace
