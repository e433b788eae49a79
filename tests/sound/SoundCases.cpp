/*
 * Renders a synthetic guitar signal through the whole processor under named settings and measures
 * how far one result lies from another. A settings case pairs a name with a function that changes
 * a processor; render calls that function on a new processor before preparing it, then runs the
 * input through block by block. The input is computed without any outside randomness, so the same
 * rate and length give the same samples each time. The case name, rate and block size together
 * form the name of a reference, and differenceDb gives the distance from it as a single number.
 */
#include "SoundCases.h"

#include "editor/presets/PresetStates.h"
#include "platform/nam/FastTanh.h"

#include <cmath>
#include <cstdint>

namespace sound_cases
{
namespace
{
// Keeps ASCII letters and digits in lower case and turns each run of other characters into one
// dash, with none at the start or end: "Hot Lead (A+)" becomes "hot-lead-a". A name without such
// characters gives an empty string.
juce::String fileSafe (const juce::String& text)
{
    juce::String result;
    bool dash = false;
    for (const auto c : text.toLowerCase())
    {
        // isLetterOrDigit also accepts letters beyond ASCII; the second test sends those to the
        // dash branch.
        if (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128)
        {
            result << juce::String::charToString (c);
            dash = false;
        }
        else if (! dash && result.isNotEmpty())
        {
            result << "-";
            dash = true;
        }
    }
    return result.trimCharactersAtEnd ("-");
}

SettingsCase defaultCase()
{
    return { "default", [] (VORTELUXAudioProcessor&) {} };
}

SettingsCase everythingOnCase()
{
    return { "everything-on", [] (VORTELUXAudioProcessor& processor)
             {
                 for (const auto& [id, value] : everythingOnSettings())
                     setPlainValue (processor, id, value);
             } };
}
} // namespace


std::vector<SettingsCase> allSettingsCases()
{
    std::vector<SettingsCase> cases { defaultCase() };
    juce::StringArray names;
    const auto add = [&] (const juce::String& presetName, juce::ValueTree tree)
    {
        auto name = "preset-" + fileSafe (presetName);
        // Different preset names can become the same file name. The suffix is added until the name
        // is free, so a third equal one ends in "-2-2". The "preset-" prefix keeps presets apart
        // from the two fixed cases.
        while (names.contains (name))
            name << "-2";
        names.add (name);
        // Applied as the preset browser applies it.
        const auto apply = [tree, presetName] (VORTELUXAudioProcessor& processor)
        { processor.parameters.replaceState (preset_states::toApply (tree, presetName)); };
        // The function runs long after this loop has ended, so it holds its own tree and name
        // instead of references.
        cases.push_back ({ name, apply });
    };

    for (const auto& entry : preset_states::factorySet())
        add (entry.preset.name, entry.preset.state);

    cases.push_back (everythingOnCase());
    return cases;
}

std::vector<SettingsCase> testSettingsCases() { return { defaultCase(), everythingOnCase() }; }

juce::AudioBuffer<float> guitarInput (double sampleRate, int numSamples)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double noteHz[] { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 123.47, 98.0 };
    constexpr double noteLevel[] { 0.45, 0.3, 0.5, 0.2, 0.35, 0.25, 0.55, 0.4 };
    constexpr double noteSeconds = 0.15;
    const double rightDelaySeconds = 0.003;

    juce::AudioBuffer<float> input (2, numSamples);
    // A fixed seed and unsigned arithmetic that wraps at 32 bits make the noise repeat exactly. It
    // advances once per sample, so both channels share the value.
    std::uint32_t noise = 12345u;
    for (int n = 0; n < numSamples; ++n)
    {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits, scaled to the range from -1 up to but not including 1, then to a
        // hundredth of that.
        const double pick = ((double) (noise >> 8) / 8388608.0 - 1.0) * 0.01;
        for (int channel = 0; channel < 2; ++channel)
        {
            // Time since the first note, negative during the lead-in, which stays silent. The
            // right channel starts 3 ms later, 144 samples at 48 kHz.
            const double t = n / sampleRate - leadInSeconds - (channel == 1 ? rightDelaySeconds : 0.0);
            double value = 0.0;
            if (t >= 0.0)
            {
                // The eight notes repeat every 1.2 s. At t = 0.5 the index is 3 (196 Hz) and local
                // is 0.05 s, so each note restarts its phase and its decay.
                const int note = (int) (t / noteSeconds) % 8;
                const double local = std::fmod (t, noteSeconds);
                for (int k = 1; k <= 8; ++k)
                    value += std::sin (2.0 * pi * k * noteHz[note] * local) / k * std::exp (-local * 4.0 * k);
                value = noteLevel[note] * (value + pick * std::exp (-local * 60.0));
            }
            input.setSample (channel, n, (float) (channel == 1 ? 0.8 * value : value));
        }
    }
    return input;
}

juce::AudioBuffer<float> render (const SettingsCase& settings, double sampleRate, int blockSize,
                                 double seconds)
{
    // Every render as the first processor of a process: preparation switches the engine's tanh to
    // its fast form for the whole process, after the captures of that preparation have settled
    // with the exact one, so a later processor's captures would settle a little differently.
    nam::setFastTanh (false);
    // A new processor for each render, so no filter or delay state carries over. The settings go
    // in before prepareToPlay.
    VORTELUXAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);

    settings.apply (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    // What the message thread does after the parameter changes: load the captures they ask for.
    processor.handleUpdateNowIfNeeded();

    auto output = guitarInput (sampleRate, (int) std::lround (seconds * sampleRate));
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, output.getNumSamples() - start);
        // Refers to the samples of output from start onwards without copying, so processBlock
        // replaces the input in place. The last block may be shorter: 1000 samples in blocks of
        // 512 give 512 and 488.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, n);
        processor.processBlock (block, midi);
    }
    processor.releaseResources();
    return output;
}

// Error power over reference power in decibels: an output 1 % too loud gives -40. Two results lie
// outside the normal scale: 400 when no comparison is possible (different shape, a NaN or
// infinity, a silent reference) and -400 when the samples are identical. Silence is tested first,
// so two silent buffers give 400.
double differenceDb (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& reference)
{
    constexpr double mismatch = 400.0;
    if (output.getNumChannels() != reference.getNumChannels()
        || output.getNumSamples() != reference.getNumSamples())
        return mismatch;
    double difference = 0.0, power = 0.0;
    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double r = reference.getSample (channel, i);
            const double d = output.getSample (channel, i) - r;
            if (! std::isfinite (d))
                return mismatch;
            difference += d * d;
            power += r * r;
        }
    if (power <= 0.0)
        return mismatch;
    if (difference <= 0.0)
        return -mismatch;
    return 10.0 * std::log10 (difference / power);
}

// For example "default_48000_512"; the rate is rounded to whole hertz.
juce::String referenceName (const SettingsCase& settings, double sampleRate, int blockSize)
{
    return settings.name + "_" + juce::String (juce::roundToInt (sampleRate)) + "_"
           + juce::String (blockSize);
}
} // namespace sound_cases
