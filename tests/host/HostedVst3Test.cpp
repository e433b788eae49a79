#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include "support/PulseDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// Loads the built VST3 bundle the way a host does, through JUCE's own VST3 hosting.
namespace
{
struct HostedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

std::vector<juce::PluginDescription> scanBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VORTELUX_VST3_BUNDLE);
    std::vector<juce::PluginDescription> result;
    for (auto* description : found)
        result.push_back (*description);
    return result;
}

HostedPlugin loadPlugin (double sampleRate, int blockSize)
{
    HostedPlugin plugin;
    auto found = scanBundle();
    if (found.empty())
        return plugin;
    plugin.description = found.front();
    juce::VST3PluginFormat format;
    juce::String error;
    plugin.instance = format.createInstanceFromDescription (plugin.description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return plugin;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name && parameter != instance.getBypassParameter())
            return parameter;
    return nullptr;
}

// Sets parameters by name and lets the host hand them to the plug-in.
void setParameters (juce::AudioPluginInstance& instance,
                    std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [name, normalised] : values)
        if (auto* parameter = findParameter (instance, name))
            parameter->setValueNotifyingHost (normalised);
        else
            ADD_FAILURE() << "no parameter " << name;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
}

// The latency the component itself reports through its VST3 interface, which is what a host reads.
int latencyTheComponentReports (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::Vst::IAudioProcessor* processor = nullptr;
            if (client.getIComponentPtr()->queryInterface (Steinberg::Vst::IAudioProcessor::iid,
                                                           (void**) &processor)
                    == Steinberg::kResultOk
                && processor != nullptr)
            {
                latency = (int) processor->getLatencySamples();
                processor->release();
            }
        }
        int latency = -1;
    } visitor;
    instance.getExtensions (visitor);
    return visitor.latency;
}

juce::AudioProcessor::BusesLayout busesLayout (int inputs, int outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputs));
    return layout;
}

// A plucked-string-like test tone: decaying harmonics with a soft attack.
void fillGuitarLike (juce::AudioBuffer<float>& buffer, double sampleRate, int startSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = (startSample + i) / sampleRate;
        const double noteTime = std::fmod (t, 0.5);
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            value += std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * harmonic * noteTime) / harmonic;
        value *= 0.3 * std::exp (-4.0 * noteTime) * std::min (1.0, noteTime * 500.0);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, (float) value);
    }
}
} // namespace

TEST (HostedVst3, BundleDescribesOnePlugin)
{
    const auto found = scanBundle();
    ASSERT_EQ (found.size(), 1u) << "no plug-in in " << VORTELUX_VST3_BUNDLE;
    const auto& description = found.front();
    EXPECT_EQ (description.name, juce::String ("VORTE LUX"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Pellan Sound"));
    EXPECT_EQ (description.pluginFormatName, juce::String ("VST3"));
    EXPECT_EQ (description.version, juce::String ("2.5"));
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
}

TEST (HostedVst3, OffersOurParametersAndTheWrapperBypass)
{
    auto plugin = loadPlugin (48000.0, 512);
    ASSERT_NE (plugin.instance, nullptr);
    EXPECT_TRUE (plugin.instance->acceptsMidi());
    EXPECT_FALSE (plugin.instance->producesMidi());

    juce::StringArray automatable;
    for (auto* parameter : plugin.instance->getParameters())
        if (parameter->isAutomatable())
            automatable.add (parameter->getName (100));

    ASSERT_EQ (automatable.size(), 101);
    EXPECT_EQ (automatable[0], juce::String ("Input"));
    EXPECT_EQ (automatable[24], juce::String ("Page"));
    EXPECT_EQ (automatable[86], juce::String ("Pedal Chain"));
    EXPECT_EQ (automatable[99], juce::String ("Chamber Shimmer"));
    EXPECT_EQ (automatable[100], juce::String ("Bypass"));
    EXPECT_NE (plugin.instance->getBypassParameter(), nullptr);
}

// Some hosts announce a one-channel input and then hand over both channels of the bus as it was
// first described; the VST3 wrapper would give the processor silence. So the plug-in keeps both
// buses in stereo, and a host that feeds only the first input (a track with one input) is heard.
TEST (HostedVst3, StereoInAndOutAndProcessesBlocks)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    auto plugin = loadPlugin (sampleRate, blockSize);
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;

    EXPECT_EQ (instance.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance.getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE (instance.checkBusesLayoutSupported (busesLayout (2, 2)));
    for (const auto& [inputs, outputs] : { std::pair { 1, 2 }, std::pair { 1, 1 }, std::pair { 2, 1 } })
        EXPECT_FALSE (instance.checkBusesLayoutSupported (busesLayout (inputs, outputs)))
            << inputs << ":" << outputs;

    instance.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    bool anyFinite = true;
    double energy = 0.0, firstInputAlonePeak = 0.0;
    for (int block = 0; block < 400; ++block)
    {
        fillGuitarLike (buffer, sampleRate, block * blockSize);
        const bool firstInputAlone = block >= 200;
        if (firstInputAlone)
            buffer.clear (1, 0, blockSize);
        instance.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float sample = buffer.getSample (channel, i);
                anyFinite = anyFinite && std::isfinite (sample);
                energy += (double) sample * sample;
            }
        if (firstInputAlone)
            firstInputAlonePeak =
                std::max (firstInputAlonePeak, (double) buffer.getMagnitude (0, 0, blockSize));
    }
    instance.releaseResources();

    EXPECT_TRUE (anyFinite);
    EXPECT_GT (energy, 0.0);
    EXPECT_GT (firstInputAlonePeak, 1e-3);
}

TEST (HostedVst3, EditorOpensInAWindowAndKeepsItsAspectRatio)
{
    auto plugin = loadPlugin (48000.0, 512);
    ASSERT_NE (plugin.instance, nullptr);
    ASSERT_TRUE (plugin.instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);

    const auto aspect = [&] { return (double) editor->getWidth() / (double) editor->getHeight(); };
    for (const auto& [width, height] : { std::pair { 1000, 1000 }, std::pair { 2000, 1348 }, std::pair { 1500, 600 } })
    {
        editor->setSize (width, height);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_NEAR (aspect(), 2000.0 / 1348.0, 0.01) << width << "x" << height << " became " << editor->getWidth()
                                                      << "x" << editor->getHeight();
    }
    editor.reset();
    plugin.instance.reset();
}

// Restores the state a directly created processor saved, checks that the host sees its values,
// changes one and saves the plug-in's state for the next step.
TEST (StateExchangeStep, HostedRoundTrip)
{
    const juce::File folder (VORTELUX_STATE_EXCHANGE_DIR);
    juce::MemoryBlock direct;
    ASSERT_TRUE (folder.getChildFile ("direct.state").loadFileAsData (direct));

    auto plugin = loadPlugin (48000.0, 512);
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;

    // A host keeps the component's state as it was saved; JUCE's host wraps it in its own XML.
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (direct.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
    instance.setStateInformation (wrapped.getData(), (int) wrapped.getSize());

    const auto find = [&] (const juce::String& name) -> juce::AudioProcessorParameter*
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (100) == name)
                return parameter;
        return nullptr;
    };
    auto* type = find ("Chamber Type");
    auto* transpose = find ("Transpose");
    auto* output = find ("Output");
    ASSERT_TRUE (type != nullptr && transpose != nullptr && output != nullptr);
    EXPECT_EQ (type->getCurrentValueAsText(), juce::String ("Spring"));
    EXPECT_EQ (transpose->getCurrentValueAsText(), juce::String ("-5 st"));

    // +6 dB on a -24..24 dB range.
    output->setValueNotifyingHost (30.0f / 48.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (savedXml, nullptr);
    auto* component = savedXml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock componentState;
    ASSERT_TRUE (componentState.fromBase64Encoding (component->getAllSubText()));
    ASSERT_TRUE (folder.getChildFile ("hosted.state").replaceWithData (componentState.getData(), componentState.getSize()));
}

// Every parameter set at random, switches and choices between their steps too, saved, set at random
// again and restored: the host reads back the normalised value of each saved setting, its step for
// a stepped parameter.
TEST (HostedVst3, RestorePutsEveryParameterBackOnItsSavedValue)
{
    // A continuous parameter may keep a step of its own (0.1 dB over 24 dB at most) that the host
    // does not know of.
    constexpr float continuousTolerance = 0.0025f;
    // The integer parameters, which the host is not told are stepped, with their number of steps.
    const std::map<juce::String, int> integerIntervals { { "Pedal Profile", 3 },  { "IR Choice", 3 },
                                                         { "Page", 2 },           { "Pedal Order", 23 },
                                                         { "Transpose", 24 },     { "Pedal Slots", 624 },
                                                         { "Pedal Board", 2400 }, { "Pedal Chain", 65535 } };
    const auto intervalsOf = [&] (const juce::AudioProcessorParameter& parameter)
    {
        if (const auto found = integerIntervals.find (parameter.getName (100));
            found != integerIntervals.end())
            return found->second;
        return parameter.isDiscrete() ? parameter.getNumSteps() - 1 : 0;
    };

    for (const juce::int64 seed : { 11, 12, 13 })
    {
        auto plugin = loadPlugin (48000.0, 512);
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        std::vector<juce::AudioProcessorParameter*> ours;
        for (auto* parameter : instance.getParameters())
            if (parameter->isAutomatable() && parameter != instance.getBypassParameter())
                ours.push_back (parameter);
        ASSERT_EQ (ours.size(), 100u);

        juce::Random random (seed);
        std::vector<float> expected;
        for (auto* parameter : ours)
        {
            const float value = random.nextFloat();
            parameter->setValueNotifyingHost (value);
            const int intervals = intervalsOf (*parameter);
            expected.push_back (
                intervals > 0 ? std::floor (value * (float) intervals + 0.5f) / (float) intervals : value);
        }
        juce::MemoryBlock saved;
        instance.getStateInformation (saved);

        for (auto* parameter : ours)
            parameter->setValueNotifyingHost (random.nextFloat());
        instance.setStateInformation (saved.getData(), (int) saved.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        for (size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR (ours[i]->getValue(), expected[i],
                         intervalsOf (*ours[i]) > 0 ? 1e-6f : continuousTolerance)
                << ours[i]->getName (100) << ", seed " << seed;
    }
}

// The latency is final when preparation returns, stays while the plug-in plays, and is the delay a
// pulse takes through the chain beyond the delay it takes at 48 kHz (where the captures run
// directly and the latency is 0).
TEST (HostedVst3, ReportsItsLatencyWhenPreparedAndItIsThePulseDelay)
{
    constexpr int blockSize = 512;
    constexpr double referenceRate = 48000.0;

    struct Run
    {
        int atPreparation = -1, whilePlaying = -1, hostView = -1;
        std::vector<float> response;
    };
    const auto run = [] (double rate)
    {
        Run result;
        auto plugin = loadPlugin (rate, blockSize);
        if (plugin.instance == nullptr)
            return result;
        auto& instance = *plugin.instance;
        // Nothing around the amplifier whose timing changes with the rate: no gate, no pedal, no
        // cabinet (its impulse response is resampled to the rate), no effect, and capture 4 of the
        // first bank, the one without an alignment delay.
        setParameters (instance, { { "Gate Bypass", 1.0f },
                                   { "Pedal Bypass", 1.0f },
                                   { "IR Enable", 0.0f },
                                   { "FX Bypass", 1.0f },
                                   { "Channel", 0.0f },
                                   { "Gain", 3.0f / 8.0f } });
        instance.prepareToPlay (rate, blockSize);
        result.atPreparation = latencyTheComponentReports (instance);
        result.response = pulse_delay::pulseResponse (instance, rate, blockSize, 0.25f);
        result.whilePlaying = latencyTheComponentReports (instance);

        // The host itself learns a changed latency from the component's notice, which on Linux
        // travels through the plug-in's message thread and then the host's.
        for (int wait = 0; wait < 100 && instance.getLatencySamples() != result.atPreparation; ++wait)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        result.hostView = instance.getLatencySamples();
        instance.releaseResources();
        return result;
    };

    const auto reference = run (referenceRate);
    ASSERT_FALSE (reference.response.empty());
    EXPECT_EQ (reference.atPreparation, 0);
    EXPECT_EQ (reference.whilePlaying, 0);

    for (const double rate : { 44100.0, 88200.0, 96000.0 })
    {
        const auto r = run (rate);
        ASSERT_FALSE (r.response.empty()) << rate;
        EXPECT_GT (r.atPreparation, 0) << rate;
        EXPECT_EQ (r.whilePlaying, r.atPreparation) << rate;
        EXPECT_EQ (r.hostView, r.atPreparation) << rate;
        const double measured =
            pulse_delay::delayAfterSeconds (r.response, rate, reference.response, referenceRate) * rate;
        EXPECT_NEAR (measured, r.atPreparation, 1.0) << rate;
        RecordProperty ("latency_" + std::to_string ((int) rate), r.atPreparation);
        RecordProperty ("measured_" + std::to_string ((int) rate), std::to_string (measured));
    }
}
