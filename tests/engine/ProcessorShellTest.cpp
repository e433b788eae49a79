/*
 * Checks what a host can ask of the processor without running audio: its identity, the bus layouts
 * it accepts, its tail length, and construction and destruction without preparation. Small helpers
 * build a layout from two channel sets and set a parameter from a plain value. No test here
 * prepares the processor, so the answers have to be right straight after construction.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Puts exactly one bus on each side, matching the bus counts the processor reports, so a rejected
// case is rejected for its channels and not for its number of buses.
juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Takes a plain value and normalises it for the parameter. The helper returns void because a fatal
// gtest assertion needs that; on an unknown ID it leaves only this helper, and the calling test
// goes on with its failure recorded.
void setPlain (VORTELUXAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (ProcessorShell, IdentityAndSmallOverrides)
{
    VORTELUXAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("VORTE LUX"));
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    // The "bypass" parameter is not announced as the host's bypass control. JUCE then handles a
    // host bypass through processBlockBypassed instead.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    // The default layout is stereo on both sides, before any host negotiates another.
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

// Only mono to mono, mono to stereo and stereo to stereo are accepted. The rejected cases cover
// narrowing to mono, a disabled side and more than two channels on either side.
TEST (ProcessorShell, AcceptedBusLayouts)
{
    VORTELUXAudioProcessor processor;
    struct Case
    {
        Set input, output;
        bool accepted;
    };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },           { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },       { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },    { Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::stereo(), false },   { Set::stereo(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    // The query does not change the current layout, so one processor can serve all cases in turn.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

// The expected tail is the longest contributing effect, with a floor of 0.15 s and a cap of 240 s
// on the echo. An effect counts only if it is on, has a mix or blend above zero and is not
// bypassed.
TEST (ProcessorShell, TailLength)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
        // The last case counts repeats until the echo has fallen by 60 dB: -6.9078 is ln(0.001)
        // and each repeat keeps 0.9 * 0.99 = 0.891. That gives 59.85, rounded up to 60, plus one,
        // so 61 * 1.2 s = 73.2 s, which beats the chamber's 12 s. The same sum for full feedback
        // gives 689 repeats or 826.8 s, hence the cap. The synced case is a dotted whole note: 2 s
        // * 1.5 at 120 bpm.
        double expectedSeconds;
    };
    const Case cases[] = {
        { "effects off", { { "fx1On", 0.0f }, { "fx2On", 0.0f } }, 0.15 },
        { "fx bypass wins", { { "fxbypass", 1.0f }, { "fx1On", 1.0f }, { "fx2On", 1.0f }, { "fx2Shimmer", 1.0f } }, 0.15 },
        { "one 1.2 s repeat",
          { { "fx1On", 1.0f }, { "fx1Mix", 0.5f }, { "fx1Time", 1.0f }, { "fx1Feedback", 0.0f }, { "fx1Sync", 0.0f } },
          1.2 },
        { "short echo keeps the base tail",
          { { "fx1On", 1.0f }, { "fx1Mix", 0.5f }, { "fx1Time", 0.0f }, { "fx1Feedback", 0.0f }, { "fx1Sync", 0.0f } },
          0.15 },
        { "full feedback is capped",
          { { "fx1On", 1.0f }, { "fx1Mix", 0.5f }, { "fx1Time", 1.0f }, { "fx1Feedback", 1.0f }, { "fx1Sync", 0.0f } },
          240.0 },
        { "echo with no mix adds nothing",
          { { "fx1On", 1.0f }, { "fx1Mix", 0.0f }, { "fx1Time", 1.0f }, { "fx1Feedback", 1.0f } }, 0.15 },
        { "synced 1/1D at 120 bpm",
          { { "fx1On", 1.0f }, { "fx1Mix", 0.5f }, { "fx1Time", 1.0f }, { "fx1Feedback", 0.0f }, { "fx1Sync", 1.0f } },
          3.0 },
        { "chamber", { { "fx2On", 1.0f }, { "fx2Blend", 0.5f }, { "fx2Shimmer", 0.0f } }, 12.0 },
        { "chamber with shimmer", { { "fx2On", 1.0f }, { "fx2Blend", 0.5f }, { "fx2Shimmer", 1.0f } }, 20.0 },
        { "chamber without blend", { { "fx2On", 1.0f }, { "fx2Blend", 0.0f }, { "fx2Shimmer", 1.0f } }, 0.15 },
        { "longest of echo and chamber",
          { { "fx1On", 1.0f }, { "fx1Mix", 0.5f }, { "fx1Time", 1.0f }, { "fx1Feedback", 0.9f }, { "fx1Sync", 0.0f },
            { "fx2On", 1.0f }, { "fx2Blend", 0.5f } },
          std::max (12.0, (std::ceil (-6.907755278982137 / std::log (0.9 * 0.99)) + 1.0) * 1.2) },
    };

    for (const auto& c : cases)
    {
        // A new processor per case, because the neutral start resets only five switches; mix,
        // time, feedback and blend would otherwise carry over.
        VORTELUXAudioProcessor processor;
        // A neutral start whatever the start-up preset holds.
        for (const auto* id : { "fxbypass", "fx1On", "fx2On", "fx1Sync", "fx2Shimmer" })
            setPlain (processor, id, 0.0f);
        // Applied after the reset, so a case can turn a switch back on.
        for (const auto& [id, value] : c.settings)
            setPlain (processor, id, value);
        EXPECT_NEAR (processor.getTailLengthSeconds(), c.expectedSeconds, 1e-4) << c.what;
    }
}

// A host may create a plugin just to scan it, so the destructor must cope with a processor that
// was never prepared.
TEST (ProcessorShell, ConstructAndDestroyWithoutPreparation)
{
    for (int round = 0; round < 3; ++round)
    {
        auto processor = std::make_unique<VORTELUXAudioProcessor>();
        // Latency is zero before any preparation.
        EXPECT_EQ (processor->getLatencySamples(), 0);
        processor.reset();
    }
    // The factory hands out a processor that its caller owns.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    // The factory returns the base type; the cast confirms the concrete class behind it.
    ASSERT_NE (dynamic_cast<VORTELUXAudioProcessor*> (created.get()), nullptr);
}
