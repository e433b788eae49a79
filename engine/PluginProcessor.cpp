/*
 * Sets the processor up and takes it down, and answers the host's questions about bus layouts and
 * tail length. The constructor builds the parameters, loads the default preset, caches pointers to
 * parameter values, and only then starts listening and polling; the destructor stops both. The
 * per-chunk update and getTailLengthSeconds read through those cached pointers, so neither looks a
 * string up. They also share hostTempo, which the echo update writes.
 */
#include "engine/PluginProcessor.h"

#include "dsp/fx/NoteDivisions.h"
#include "engine/ParameterReading.h"
#include "engine/models/NamModelLoading.h"

#include <cmath>

namespace
{
// Parameters whose changes need new models or impulse responses from the message thread.
constexpr const char* reloadParameterIds[] = { "ampProfile", "ampBank", "irChoice", "stereo" };

constexpr int convolutionQueueSize = 1000;

using parameter_reading::isOn;
using parameter_reading::valueOf;

// Pedal rows in board order: switch, five knob positions, two switches (empty where a pedal has none).
constexpr const char* pedalRowIds[7][8] = {
    { "p1On", "p1Drive", "p1Tone", "p1Level", nullptr, "p1Mix", "p1Mode", nullptr },
    { "p2On", "p2Dist", "p2Tone", "p2Level", nullptr, "p2Mix", "p2Mode", nullptr },
    { "p3On", "p3Fuzz", "p3Tone", "p3Burn", nullptr, "p3Mix", "p3Mode", nullptr },
    { "p4On", "p4Dist", "p4Low", "p4High", "p4Level", "p4Mix", "p4Mode", nullptr },
    { "p5On", "p5Drive", "p5Tone", "p5Level", nullptr, nullptr, nullptr, nullptr },
    { "p6On", "p6Drive", "p6Tone", "p6Level", "p6Bass", nullptr, "p6Push", nullptr },
    { "p7On", "p7Sustain", "p7Filter", "p7Loudness", nullptr, "p7Mix", "p7Crunch", "p7Scoop" },
};

// The index here is the band number that updateContourParameters passes to setBand, so the order
// must stay, and there must be contourBandCount entries.
constexpr const char* contourBandIds[] = { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                                           "fx3b1k", "fx3b2k",  "fx3b4k",  "fx3b8k",  "fx3b16k" };
} // namespace

VORTELUXAudioProcessor::VORTELUXAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout()),
      convolutionQueue (std::make_unique<juce::dsp::ConvolutionMessageQueue> (convolutionQueueSize))
{
    captureLoader = { &loadNamModel, &loadNamModelInstance };

    for (const auto* stereoId : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        if (auto* parameter = parameters.getParameter (stereoId))
            parameter->setValueNotifyingHost (1.0f);

    // The parameter pointers fetched below are still null while the preset loads, so nothing it
    // calls may count on them.
    loadDefaultPreset();

    // getRawParameterValue returns a pointer into the tree state, which owns the value and updates
    // it in place, so one lookup lasts for the processor's lifetime. An unknown id gives null.
    fxEchoStereoParam = parameters.getRawParameterValue ("fxEchoStereo");
    fxChamberStereoParam = parameters.getRawParameterValue ("fxChamberStereo");
    fx1SyncParam = parameters.getRawParameterValue ("fx1Sync");
    fx1PingPongParam = parameters.getRawParameterValue ("fx1PingPong");
    fx2ShimmerParam = parameters.getRawParameterValue ("fx2Shimmer");

    midiMappings.initialise (getParameters(), parameters.getRawParameterValue ("pedalChain"));

    inputParam = parameters.getRawParameterValue ("input");
    preParam = parameters.getRawParameterValue ("pre");
    gateParam = parameters.getRawParameterValue ("gate");
    outputParam = parameters.getRawParameterValue ("output");
    irEnableParam = parameters.getRawParameterValue ("irenable");
    bypassParam = parameters.getRawParameterValue ("bypass");
    stereoParam = parameters.getRawParameterValue ("stereo");
    pedalBypassParam = parameters.getRawParameterValue ("pedalbypass");
    ampBypassParam = parameters.getRawParameterValue ("ampbypass");
    ampBankParam = parameters.getRawParameterValue ("ampBank");
    eqLowParam = parameters.getRawParameterValue ("eq_low");
    eqMidParam = parameters.getRawParameterValue ("eq_mid");
    eqHighParam = parameters.getRawParameterValue ("eq_high");
    tightParam = parameters.getRawParameterValue ("tight");
    tameParam = parameters.getRawParameterValue ("tame");
    presenceParam = parameters.getRawParameterValue ("presence");
    depthParam = parameters.getRawParameterValue ("depth");
    gateBypassParam = parameters.getRawParameterValue ("gatebypass");
    ampProfileParam = parameters.getRawParameterValue ("ampProfile");
    irChoiceParam = parameters.getRawParameterValue ("irChoice");
    transposeParam = parameters.getRawParameterValue ("transpose");
    transposeOnParam = parameters.getRawParameterValue ("transposeon");
    pedalChainParam = parameters.getRawParameterValue ("pedalChain");

    pitchShifter = std::make_unique<PitchShifter>();

    fxBypassParam = parameters.getRawParameterValue ("fxbypass");
    // Cells without an id are skipped and keep the null that pedalParams starts with. The table's
    // 7 by 8 size must match numPedals and pedalControlCount.
    for (int pedal = 0; pedal < numPedals; ++pedal)
        for (int position = 0; position < pedalControlCount; ++position)
            if (const auto* controlId = pedalRowIds[pedal][position])
                pedalParams[(size_t) pedal][(size_t) position] = parameters.getRawParameterValue (controlId);

    fx1OnParam = parameters.getRawParameterValue ("fx1On");
    fx1TimeParam = parameters.getRawParameterValue ("fx1Time");
    fx1FeedbackParam = parameters.getRawParameterValue ("fx1Feedback");
    fx1ToneParam = parameters.getRawParameterValue ("fx1Tone");
    fx1MixParam = parameters.getRawParameterValue ("fx1Mix");
    fx2OnParam = parameters.getRawParameterValue ("fx2On");
    fx2DecayParam = parameters.getRawParameterValue ("fx2Decay");
    fx2ToneParam = parameters.getRawParameterValue ("fx2Tone");
    fx2BlendParam = parameters.getRawParameterValue ("fx2Blend");
    fx2TypeParam = parameters.getRawParameterValue ("fx2Type");
    fx3OnParam = parameters.getRawParameterValue ("fx3On");
    for (size_t band = 0; band < contourBandParams.size(); ++band)
        contourBandParams[band] = parameters.getRawParameterValue (contourBandIds[band]);

    // Listeners come last, so that the preset above raises no reload request.
    for (const auto* reloadId : reloadParameterIds)
        parameters.addParameterListener (reloadId, this);

    // The id stays null when the processor is built on another thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId = juce::Thread::getCurrentThreadId();
    // JUCE timers need a message manager, so without one the poll is not started.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        requestPoll.startTimer (requestPollIntervalMs);
}

VORTELUXAudioProcessor::~VORTELUXAudioProcessor()
{
    // Both timers stop first, so neither calls into a processor being torn down. Removing the
    // listeners before cancelPendingUpdate means that no parameter change can reach the processor
    // after the cancel.
    requestPoll.stopTimer();
    stopTimer();
    for (const auto* reloadId : reloadParameterIds)
        parameters.removeParameterListener (reloadId, this);
    cancelPendingUpdate();
}

const juce::String VORTELUXAudioProcessor::getName() const { return "VORTE LUX"; }

bool VORTELUXAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    const auto& output = layouts.getMainOutputChannelSet();
    const auto& input = layouts.getMainInputChannelSet();

    // Some VST3 hosts (Ardour on a track with one input) ask for a one-channel bus and then keep
    // handing over both channels of the bus as it was first described; the VST3 wrapper answers a
    // buffer that does not match the layout it took with silence. So the VST3 plug-in keeps its
    // stereo buses, and a host that feeds only the first input is heard on it.
    if (wrapperType == wrapperType_VST3)
        return input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::stereo();

    // Outside VST3, mono to mono, mono to stereo and stereo to stereo are accepted, and stereo to
    // mono is refused. A disabled bus is neither mono nor stereo, so it is refused too.
    if (! isMonoOrStereo (output) || ! isMonoOrStereo (input))
        return false;
    return ! (input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::mono());
}

// Estimates how long sound goes on after the input stops, from the echo and chamber controls. The
// longest part wins; they are not added together, and the result stays between 0.15 s and 240 s.
double VORTELUXAudioProcessor::getTailLengthSeconds() const
{
    constexpr double baseTailSeconds = 0.15;
    constexpr double maximumTailSeconds = 240.0;
    constexpr double lnMinus60Db = -6.907755278982137;

    if (isOn (fxBypassParam))
        return baseTailSeconds;

    double tail = baseTailSeconds;
    if (isOn (fx1OnParam) && valueOf (fx1MixParam) > 0.0f)
    {
        const double time = juce::jlimit (0.0, 1.0, (double) valueOf (fx1TimeParam));
        // Same mapping as the free time in updateEchoParameters; change both together.
        double delaySeconds = time * 1.16 + 0.04;
        if (isOn (fx1SyncParam))
        {
            double tempo = hostTempo.load (std::memory_order_relaxed);
            if (! std::isfinite (tempo))
                tempo = 120.0;
            const auto division = brekka::dsp::syncDivisionIndex ((float) time);
            // The floor of 20 bpm matches the echo's own lower limit and keeps the divisor away
            // from zero.
            delaySeconds = brekka::dsp::noteDivisionBeats (division) * 60.0 / std::max (tempo, 20.0);
        }

        const double feedback = juce::jlimit (0.0, 1.0, (double) valueOf (fx1FeedbackParam)) * 0.99;
        // Counts the repeats until the level has fallen by 60 dB. With time and feedback knobs at
        // 0.35, feedback is 0.3465, 6.908 / 1.06 = 6.52 rounds up to 7, and one more makes 8
        // repeats of 0.446 s, or 3.57 s. Full feedback gives 689 repeats, which at 1.2 s is 827 s
        // and meets the cap below.
        const double repeats = feedback > 0.0001 ? std::ceil (lnMinus60Db / std::log (feedback)) + 1.0 : 1.0;
        // The echo's tail never shortens the base tail.
        tail = std::max (tail, repeats * delaySeconds);
    }

    // Fixed lengths, whatever the decay knob says: 20 s with shimmer, 12 s without.
    if (isOn (fx2OnParam) && valueOf (fx2BlendParam) > 0.0f)
        tail = std::max (tail, isOn (fx2ShimmerParam) ? 20.0 : 12.0);

    return std::min (tail, maximumTailSeconds);
}


// The entry point that JUCE's plug-in wrappers call; the caller takes ownership of the new
// processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new VORTELUXAudioProcessor(); }
