// The user's cabinet file (levelled, cut, its channels taken) and the chain's switch envelope, with
// files that the tests write themselves.

#include "dsp/SignalTools.h"
#include "engine/AmpWindowTestSupport.h"
#include "engine/ImpulseResponseFiles.h"
#include "engine/cabinets/ImpulseResponseLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Format = ImpulseResponseFolder::Format;
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

double decibelsToGain (double db)
{
    return std::pow (10.0, db / 20.0);
}

// A processor prepared with every other stage neutral, at `sampleRate`.
void prepareNeutral (ProcessorHarness& harness, double sampleRate = rate, float irEnable = 1.0f,
                     float irChoice = 4.0f)
{
    harness.neutralise();
    harness.set ({{"irenable", irEnable}, {"irChoice", irChoice}});
    harness.runMessageThreadWork();
    harness.prepare (sampleRate, blockSize);
}

// The response of a cabinet, both channels, to a unit impulse on both channels.
std::array<std::vector<float>, 2> impulseResponseOf (juce::dsp::Convolution& cabinet, int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> whole (buffer);
    for (int start = 0; start < length; start += blockSize)
    {
        auto block = whole.getSubBlock ((size_t)start, (size_t)std::min (blockSize, length - start));
        cabinet.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    return {std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + length),
            std::vector<float> (buffer.getReadPointer (1), buffer.getReadPointer (1) + length)};
}

std::shared_ptr<juce::dsp::Convolution> loadedUserCabinet (ProcessorHarness& harness, const juce::File& file)
{
    EXPECT_TRUE (harness.processor.loadCustomImpulseResponse (file)) << file.getFileName();
    return harness.processor.customCabinet.load();
}

//==============================================================================
TEST (ImpulseResponseLevel, MeanPowerResponseFrom100HzTo5kHz)
{
    const auto measureOf = [] (std::vector<float> samples, double sampleRate)
    {
        juce::AudioBuffer<float> buffer (1, (int)samples.size());
        buffer.copyFrom (0, 0, samples.data(), (int)samples.size());
        return measureImpulseResponseLevel (buffer, sampleRate, (int)samples.size());
    };

    // An impulse is flat: its level is its amplitude.
    EXPECT_NEAR (measureOf (impulseAt (64, 5, 1.0f), rate), 0.0, 1e-9);
    EXPECT_NEAR (measureOf (impulseAt (64, 0, 0.5f), rate), -6.0206, 1e-3);
    EXPECT_NEAR (measureOf (impulseAt (64, 0, 10.0f), 8000.0), 20.0, 1e-9);
    EXPECT_EQ (measureOf (std::vector<float> (64, 0.0f), rate), -120.0);

    // A first difference, |H(f)|² = 4 sin²(πf/rate): at 8 kHz only the frequencies below 4 kHz count.
    double sum = 0.0;
    int terms = 0;
    for (int j = 0; j < 24; ++j)
    {
        const double f = 100.0 * std::pow (50.0, j / 23.0);
        if (f < 4000.0)
        {
            sum += 4.0 * std::pow (std::sin (juce::MathConstants<double>::pi * f / 8000.0), 2.0);
            ++terms;
        }
    }
    EXPECT_NEAR (measureOf ({1.0f, -1.0f, 0.0f, 0.0f}, 8000.0), 10.0 * std::log10 (sum / terms), 1e-6);

    // Only the first `count` samples are measured.
    juce::AudioBuffer<float> late (1, 100);
    late.clear();
    late.setSample (0, 50, 1.0f);
    EXPECT_EQ (measureImpulseResponseLevel (late, rate, 50), -120.0);
}

// A file is levelled to a mean power response of 3.9 dB, by a gain limited to -24..+40 dB.
TEST (UserCabinet, IsLevelledTo3Point9DecibelsWithinTheGainLimits)
{
    struct Case
    {
        float amplitude; // of a single impulse, whose level is its amplitude in dB
        double gainDb;   // expected levelling gain
    };
    const Case cases[] = {
        {1.0f, 3.9},     {(float)decibelsToGain (3.9), 0.0}, {(float)decibelsToGain (-10.0), 13.9},
        {0.001f, 40.0},  // would need +63.9 dB
        {100.0f, -24.0}, // would need -36.1 dB
    };

    ImpulseResponseFolder folder;
    ProcessorHarness harness;
    prepareNeutral (harness);
    int index = 0;
    for (const auto& c : cases)
    {
        const auto file =
            folder.write ("flat" + juce::String (index++) + ".wav", Format::wav, rate,
                          {impulseAt (1000, 0, c.amplitude), impulseAt (1000, 0, c.amplitude)}, 32);
        const auto cabinet = loadedUserCabinet (harness, file);
        ASSERT_NE (cabinet, nullptr);
        const auto response = impulseResponseOf (*cabinet, 1000);
        const double expected = c.amplitude * decibelsToGain (c.gainDb);
        for (const auto& channel : response)
        {
            EXPECT_NEAR (channel[0], expected, 1e-4 * expected) << "amplitude " << c.amplitude;
            EXPECT_LT (signaltools::peak (channel.data() + 1, channel.size() - 1), 1e-4 * expected);
        }
    }

    // A response with colour: what plays measures 3.9 dB, whatever the file's own level.
    std::vector<float> decaying (4800);
    juce::Random random (7);
    for (size_t i = 0; i < decaying.size(); ++i)
        decaying[i] = 0.2f * (random.nextFloat() * 2.0f - 1.0f) * (float)std::exp (-(double)i / 600.0);
    const auto cabinet =
        loadedUserCabinet (harness, folder.write ("room.wav", Format::wav, rate, {decaying, decaying}));
    ASSERT_NE (cabinet, nullptr);
    const auto response = impulseResponseOf (*cabinet, 4800);
    juce::AudioBuffer<float> played (2, 4800);
    for (int channel = 0; channel < 2; ++channel)
        played.copyFrom (channel, 0, response[(size_t)channel].data(), 4800);
    EXPECT_NEAR (measureImpulseResponseLevel (played, rate, 4800), 3.9, 0.01);
}

TEST (UserCabinet, ASilentFileLoadsAndStaysSilent)
{
    ImpulseResponseFolder folder;
    ProcessorHarness harness;
    prepareNeutral (harness);
    const auto cabinet = loadedUserCabinet (
        harness, folder.write ("silent.wav", Format::wav, rate,
                               {std::vector<float> (2000, 0.0f), std::vector<float> (2000, 0.0f)}));
    ASSERT_NE (cabinet, nullptr);
    for (const auto& channel : impulseResponseOf (*cabinet, 2000))
        for (const float sample : channel)
            ASSERT_EQ (sample, 0.0f);
}

TEST (UserCabinet, AMonoFilePlaysTheSameOnBothChannels)
{
    ImpulseResponseFolder folder;
    std::vector<float> response (3000);
    for (size_t i = 0; i < response.size(); ++i)
        response[i] = 0.5f * (float)std::exp (-(double)i / 300.0) * (float)std::cos (0.3 * (double)i);

    ProcessorHarness harness;
    prepareNeutral (harness);
    const auto cabinet =
        loadedUserCabinet (harness, folder.write ("mono.aiff", Format::aiff, rate, {response}));
    ASSERT_NE (cabinet, nullptr);
    const auto played = impulseResponseOf (*cabinet, 3000);
    EXPECT_GT (signaltools::peak (played[0].data(), played[0].size()), 0.1f);
    for (size_t i = 0; i < played[0].size(); ++i)
        ASSERT_EQ (played[0][i], played[1][i]) << "sample " << i;
}

TEST (UserCabinet, ASixChannelFileUsesItsFirstTwoChannels)
{
    ImpulseResponseFolder folder;
    std::vector<std::vector<float>> channels;
    for (int channel = 0; channel < 6; ++channel)
        channels.push_back (impulseAt (400, 10 * channel, channel < 2 ? 0.25f : 0.9f));

    ProcessorHarness harness;
    prepareNeutral (harness);
    const auto cabinet =
        loadedUserCabinet (harness, folder.write ("surround.flac", Format::flac, rate, channels));
    ASSERT_NE (cabinet, nullptr);
    const auto played = impulseResponseOf (*cabinet, 400);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& samples = played[(size_t)channel];
        const float main = samples[(size_t)(10 * channel)];
        EXPECT_GT (main, 0.1f) << "channel " << channel;
        for (size_t i = 0; i < samples.size(); ++i)
        {
            if (i == (size_t)(10 * channel))
                continue;
            ASSERT_LT (std::abs (samples[i]), 1e-4f * main) << "channel " << channel << ", sample " << i;
        }
    }
}

// At most four seconds of a file are used: a ten-second file at 96 kHz keeps 384000 samples.
TEST (UserCabinet, LongFilesAreCutToFourSeconds)
{
    constexpr double fileRate = 96000.0;
    ImpulseResponseFolder folder;
    ProcessorHarness harness;
    prepareNeutral (harness, fileRate);

    const std::pair<double, int> cases[] = {{10.0, 384000}, {2.0, 192000}};
    for (const auto& [seconds, expectedLength] : cases)
    {
        const int length = (int)(seconds * fileRate);
        const auto file = folder.write (juce::String (seconds) + "s.wav", Format::wav, fileRate,
                                        {impulseAt (length, 0, 0.5f), impulseAt (length, length - 1, 0.5f)});
        const auto cabinet = loadedUserCabinet (harness, file);
        ASSERT_NE (cabinet, nullptr);
        EXPECT_EQ (cabinet->getCurrentIRSize(), expectedLength) << seconds << " s";
    }
}

TEST (UserCabinet, FilesThatCannotBeReadChangeNothing)
{
    ImpulseResponseFolder folder;
    ProcessorHarness harness;
    prepareNeutral (harness);
    const auto good = folder.write ("good.wav", Format::wav, rate, {impulseAt (100, 0)});
    const auto cabinet = loadedUserCabinet (harness, good);

    const auto text = folder.path().getChildFile ("notes.wav");
    text.replaceWithText ("not a sound file");
    const auto empty = folder.write ("empty.wav", Format::wav, rate, {std::vector<float>()});
    for (const auto& file :
         {juce::File(), folder.path().getChildFile ("missing.wav"), folder.path(), text, empty})
    {
        EXPECT_FALSE (harness.processor.loadCustomImpulseResponse (file)) << file.getFullPathName();
        EXPECT_EQ (harness.processor.customCabinet.load(), cabinet);
        EXPECT_EQ (harness.processor.getCustomIrPath(), good.getFullPathName());
    }
}

//==============================================================================
// Two processors with the same settings and input; only the first one is switched, so the ratio of
// their outputs is the switch envelope.
class CabinetSwitch : public ::testing::Test
{
protected:
    static constexpr int chunk = 100;

    void SetUp() override
    {
        for (auto* harness : {&switched, &reference})
        {
            harness->neutralise();
            harness->set ({{"irenable", 0.0f}, {"irChoice", 4.0f}});
            harness->runMessageThreadWork();
            harness->prepare (rate, chunk);
        }
        file = folder.write ("cabinet.wav", Format::wav, rate, {impulseAt (64, 0)});
        run (3000);
    }

    void run (int numSamples)
    {
        switchedOutput.run (numSamples);
        referenceOutput.run (numSamples);
    }

    // The switched output against the reference over the chunk that starts at `start`.
    std::vector<float> envelope (size_t start) const
    {
        std::vector<float> gains;
        for (size_t k = start; k < start + chunk; ++k)
            gains.push_back (switchedOutput.output[k] / referenceOutput.output[k]);
        return gains;
    }

    // Checks that chunk `index` after `start` ramps from `from` to `to`, sample by sample.
    void expectRamp (size_t start, int index, float from, float to) const
    {
        const auto gains = envelope (start + (size_t)(index * chunk));
        for (int i = 0; i < chunk; ++i)
        {
            const float expected = from + (float)i * (to - from) / (float)chunk;
            ASSERT_NEAR (gains[(size_t)i], expected, 1e-4f) << "chunk " << index << ", sample " << i;
        }
    }

    ImpulseResponseFolder folder;
    juce::File file;
    ProcessorHarness switched, reference;
    SineRecorder switchedOutput{switched, chunk}, referenceOutput{reference, chunk};
};

// A new cabinet comes in under five chunks of envelope: two falling, one silent, two rising. It
// runs whether or not the convolution is on.
TEST_F (CabinetSwitch, ANewCabinetComesInUnderTheSwitchEnvelope)
{
    ASSERT_TRUE (switched.processor.loadCustomImpulseResponse (file)) << "\"irChoice\" is 4: pending at once";
    const auto start = switchedOutput.output.size();
    run (7 * chunk);
    expectRamp (start, 0, 1.0f, 0.5f);
    expectRamp (start, 1, 0.5f, 0.0f);
    expectRamp (start, 2, 0.0f, 0.0f);
    expectRamp (start, 3, 0.0f, 0.5f);
    expectRamp (start, 4, 0.5f, 1.0f);
    expectRamp (start, 5, 1.0f, 1.0f);
    expectRamp (start, 6, 1.0f, 1.0f);
}

// A second change during the envelope starts it again from the gain it has reached, so the level
// never jumps up.
TEST_F (CabinetSwitch, ASecondChangeDuringTheEnvelopeRestartsItFromWhereItStands)
{
    ASSERT_TRUE (switched.processor.loadCustomImpulseResponse (file));
    const auto start = switchedOutput.output.size();
    run (3 * chunk); // falling, falling, silent
    ASSERT_TRUE (switched.processor.loadCustomImpulseResponse (file));
    run (6 * chunk);
    expectRamp (start, 2, 0.0f, 0.0f);
    expectRamp (start, 3, 0.0f, 0.0f);
    expectRamp (start, 4, 0.0f, 0.0f);
    expectRamp (start, 5, 0.0f, 0.0f);
    expectRamp (start, 6, 0.0f, 0.5f);
    expectRamp (start, 7, 0.5f, 1.0f);
    expectRamp (start, 8, 1.0f, 1.0f);
}

// With another choice a new file only replaces the user's cabinet; choosing it brings it in.
TEST_F (CabinetSwitch, AFileLoadedForAnotherChoiceWaitsUntilItIsChosen)
{
    for (auto* harness : {&switched, &reference})
    {
        harness->set ("irChoice", 1.0f);
        harness->runMessageThreadWork();
    }
    run (1000);
    ASSERT_TRUE (switched.processor.loadCustomImpulseResponse (file));
    auto start = switchedOutput.output.size();
    run (6 * chunk);
    for (int index = 0; index < 6; ++index)
        expectRamp (start, index, 1.0f, 1.0f);

    switched.set ("irChoice", 4.0f);
    switched.runMessageThreadWork();
    start = switchedOutput.output.size();
    run (6 * chunk);
    expectRamp (start, 0, 1.0f, 0.5f);
    expectRamp (start, 2, 0.0f, 0.0f);
    expectRamp (start, 4, 0.5f, 1.0f);
}

TEST_F (CabinetSwitch, TheChoiceThatIsAlreadyCurrentChangesNothing)
{
    for (auto* harness : {&switched, &reference})
        ASSERT_TRUE (harness->processor.loadCustomImpulseResponse (file));
    run (1000);

    switched.processor.parameterChanged ("irChoice", 4.0f);
    switched.runMessageThreadWork();
    const auto start = switchedOutput.output.size();
    run (6 * chunk);
    for (int index = 0; index < 6; ++index)
        expectRamp (start, index, 1.0f, 1.0f);
}

// The user's cabinet replaced while it plays stays alive until the retire timer lets it go on the
// message thread.
TEST (UserCabinet, ReplacedWhilePlayingIsFreedOnTheMessageThread)
{
    ImpulseResponseFolder folder;
    ProcessorHarness harness;
    prepareNeutral (harness);
    SineRecorder recorder{harness, blockSize};
    const auto first = folder.write ("first.wav", Format::wav, rate, {impulseAt (128, 0)});
    const auto second = folder.write ("second.wav", Format::wav, rate, {impulseAt (128, 2)});

    ASSERT_TRUE (harness.processor.loadCustomImpulseResponse (first));
    std::weak_ptr<juce::dsp::Convolution> playing = harness.processor.customCabinet.load();
    recorder.run (4 * blockSize);
    harness.runMessageThreadWork();

    ASSERT_TRUE (harness.processor.loadCustomImpulseResponse (second));
    recorder.run (4 * blockSize); // the audio thread takes the new one and lets the old one go
    EXPECT_FALSE (playing.expired()) << "still held for the message thread";
    harness.runMessageThreadWork();
    EXPECT_TRUE (playing.expired());
    EXPECT_FALSE (harness.processor.isTimerRunning());
}
} // namespace
