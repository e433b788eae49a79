// Loads the VST3 bundle through JUCE's VST3 hosting, as a host on this system would, and checks what
// a user relies on. It is built for Linux and, cross-built, for Windows (run under Wine), so that the
// two builds of the plug-in can be compared on the same input.
//   vortelux_vst3_check signal IN.wav [sampleRate]
//       writes the guitar-like test signal (stereo, 32-bit float)
//   vortelux_vst3_check render BUNDLE IN.wav OUT.wav [blockSize]
//       one plug-in "VORTE LUX" by "Pellan Sound" with our parameters (listed beside OUT, in
//       OUT.parameters.txt); IN rendered to OUT, finite and not silent
//   vortelux_vst3_check editor BUNDLE
//       the editor opens, and the preset folder is in the user's documents
//   vortelux_vst3_check compare REFERENCE.wav OTHER.wav LIMIT_DB
//       the same parameters, and the difference of the renders at least -LIMIT_DB below the reference
// The exit status is 0 when every check passed.
#include "GuitarSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <iostream>

namespace
{
// The wrapper's bypass comes on top of these, so a host sees 101 automatable parameters.
constexpr int ourParameterCount = 100;
constexpr double settleMs = 500.0;    // for the cabinets the background thread prepares
constexpr double warmUpSeconds = 2.0; // silence before the signal, past every switch-on fade

// Collects the outcome of one command. A failed check is counted and does not stop anything by
// itself, so one run can show several failures and the exit status covers them all.
struct Report
{
    int failures = 0;

    void check (bool passed, const juce::String& what, const juce::String& detail = {})
    {
        // std::endl flushes every line, so the results so far are visible even if the plug-in
        // brings the process down later.
        std::cout << (passed ? "ok: " : "FAILED: ") << what << (detail.isEmpty() ? "" : " (" + detail + ")")
                  << std::endl;
        if (! passed)
            ++failures;
    }

    int exitStatus() const { return failures == 0 ? 0 : 1; }
};

// Takes a ratio of amplitudes, hence the factor 20: 0.001 prints as -60.0 dB. The tiny addend
// keeps the logarithm finite, so a ratio of 0 prints as -600.0 dB.
juce::String decibels (double ratio) { return juce::String (20.0 * std::log10 (ratio + 1e-30), 1) + " dB"; }

// Windows hosts load the module inside the bundle themselves; JUCE's Linux hosting takes the bundle.
juce::String modulePath (const juce::File& bundle)
{
#if JUCE_WINDOWS
    // A bundle folder X.vst3 becomes X.vst3/Contents/x86_64-win/X.vst3; a path that is no folder
    // is passed on as it is.
    if (bundle.isDirectory())
        return bundle.getChildFile ("Contents")
            .getChildFile ("x86_64-win")
            .getChildFile (bundle.getFileName())
            .getFullPathName();
#endif
    return bundle.getFullPathName();
}

// Scans the bundle, checks what it says about itself and creates an instance. A wrong name, maker
// or version is reported but does not prevent loading. The result is null when nothing was found
// or creation failed; the report then already holds the failure, so a caller just returns its exit
// status.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize, Report& report)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, modulePath (bundle));
    report.check (found.size() == 1, "one plug-in in " + bundle.getFileName(),
                  juce::String (found.size()) + " found");
    if (found.isEmpty())
        return nullptr;

    // With several plug-ins found, the count check above has failed, and the remaining checks go
    // on with the first.
    const auto& description = *found.getFirst();
    report.check (description.name == "VORTE LUX", "named \"VORTE LUX\"", description.name);
    report.check (description.manufacturerName == "Pellan Sound", "made by \"Pellan Sound\"",
                  description.manufacturerName);
    report.check (description.version == "2.5", "version 2.5", description.version);

    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
    report.check (instance != nullptr, "the plug-in loads", error);
    return instance;
}

// The parameters a host may automate: ours and the wrapper's bypass, without the wrapper's MIDI
// controller slots.
juce::Array<juce::AudioProcessorParameter*> automatableParameters (juce::AudioPluginInstance& instance)
{
    // The instance keeps ownership of the parameters, so the list must not be used after the
    // instance is gone.
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* parameter : instance.getParameters())
        if (parameter->isAutomatable())
            result.add (parameter);
    return result;
}

// One line per parameter: its name, its default and its value as the plug-in writes it.
juce::StringArray describeParameters (juce::AudioPluginInstance& instance)
{
    // The default is the normalised 0 to 1 value with six decimals, while the current value goes
    // through the plug-in's own text conversion. A build that formats a value differently
    // therefore shows up in compare, even if the number behind it is equal.
    juce::StringArray lines;
    for (auto* parameter : automatableParameters (instance))
        lines.add (parameter->getName (100) + " | " + juce::String (parameter->getDefaultValue(), 6) + " | "
                   + parameter->getCurrentValueAsText());
    return lines;
}

void checkParameters (juce::AudioPluginInstance& instance, Report& report)
{
    const auto parameters = automatableParameters (instance);
    const auto nameOf = [&] (int index) { return parameters[index]->getName (100); };
    report.check (parameters.size() == ourParameterCount + 1, "our parameters and the wrapper's bypass",
                  juce::String (parameters.size()) + " automatable");
    // Names are looked up only when the count fits, because index 100 has to exist: 0 to 99 are
    // the plug-in's own parameters and 100 is the wrapper's bypass.
    if (parameters.size() == ourParameterCount + 1)
        report.check (nameOf (0) == "Input" && nameOf (ourParameterCount) == "Bypass",
                      "\"Input\" first, the wrapper's \"Bypass\" last",
                      nameOf (0) + " .. " + nameOf (ourParameterCount));
    report.check (instance.acceptsMidi() && ! instance.producesMidi(), "takes MIDI in, gives none out");
}

// Sizes the buffer to the channels and length of the file and takes over its rate. A file without
// samples counts as a failure, so a successful read gives at least one sample.
bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return false;
    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    sampleRate = reader->sampleRate;
    return reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // JUCE opens an existing file for writing at its end, so without the delete a second run would
    // append to the old render.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // 32 bits: the WAV writer stores floats, so nothing is rounded.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer now owns the stream and deletes it, so keeping it here as well would delete it
    // twice. The release has to come after the null check: when no writer could be made, the
    // stream still belongs to this function.
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// "out/linux.wav" gives "out/linux.parameters.txt". Both render and compare find the list through
// this function, so a render that is moved needs its list moved with it.
juce::File parameterListBeside (const juce::File& render)
{
    return render.withFileExtension (".parameters.txt");
}

int writeSignal (const juce::File& file, double sampleRate)
{
    Report report;
    report.check (writeWav (file, guitar_signal::make (sampleRate), sampleRate),
                  "wrote " + file.getFileName());
    return report.exitStatus();
}

// Works in place: each block is a view into audio, so the output overwrites the input. The last
// block may be shorter: 96000 samples in blocks of 512 make 187 full blocks and one of 256.
// blockSize must be above 0, since the loop advances by it.
void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int length = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        length);
        instance.processBlock (block, midi);
        // Anything the plug-in leaves in the MIDI buffer would otherwise come back as input with
        // the next block.
        midi.clear();
    }
}

// Reads the input first, because its rate is the one the plug-in is created and prepared with.
// Only an unusable input or a plug-in that does not load ends the run early; after any other
// failed check the output is still written, and the exit status tells of the failure.
int render (const juce::File& bundle, const juce::File& input, const juce::File& output, int blockSize)
{
    Report report;
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    report.check (readWav (input, audio, sampleRate) && audio.getNumChannels() == 2,
                  "read the stereo signal " + input.getFileName());
    if (report.failures > 0)
        return report.exitStatus();

    auto instance = loadPlugin (bundle, sampleRate, blockSize, report);
    if (instance == nullptr)
        return report.exitStatus();
    checkParameters (*instance, report);
    // Listed before prepareToPlay and before any audio, so the values are those of a freshly
    // loaded instance.
    report.check (parameterListBeside (output).replaceWithText (
                      describeParameters (*instance).joinIntoString ("\n") + "\n"),
                  "listed the parameters in " + parameterListBeside (output).getFileName());

    report.check (instance->getMainBusNumInputChannels() == 2 && instance->getMainBusNumOutputChannels() == 2,
                  "stereo in and out");
    instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    // This thread is JUCE's message thread, so work posted to it runs only while the loop is
    // dispatching. Without the wait the audio could start before the plug-in has finished
    // preparing.
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) settleMs);

    // At 48 kHz this is 96000 samples, whose output is thrown away. The signal follows without a
    // reset, so it meets the plug-in in the state the silence left it in.
    juce::AudioBuffer<float> silence (2, (int) (warmUpSeconds * sampleRate));
    silence.clear();
    process (*instance, silence, blockSize);
    process (*instance, audio, blockSize);
    instance->releaseResources();

    bool finite = true;
    double energy = 0.0;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const double sample = audio.getSample (channel, i);
            finite = finite && std::isfinite (sample);
            energy += sample * sample;
        }
    // Both channels go into one mean. The product is formed in double, so a long file cannot
    // overflow an int. The limit of 1e-3 below is -60 dB, and a NaN sample makes rms NaN, which
    // fails that check too.
    const double rms = std::sqrt (energy / (audio.getNumChannels() * (double) audio.getNumSamples()));
    report.check (finite, "every output sample is finite");
    report.check (rms > 1e-3, "the output is not silent",
                  "level " + decibels (rms) + " rms, peak "
                      + decibels (audio.getMagnitude (0, audio.getNumSamples())));
    report.check (writeWav (output, audio, sampleRate), "wrote " + output.getFileName());
    return report.exitStatus();
}

int openEditor (const juce::File& bundle)
{
    Report report;
    const auto presetFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                  .getChildFile ("VORTELUX")
                                  .getChildFile ("Presets");
    // Noted before the plug-in is loaded, so that the message can tell a folder that was there
    // from a new one. The check itself passes in both cases.
    const bool folderWasThere = presetFolder.isDirectory();

    auto instance = loadPlugin (bundle, 48000.0, 512, report);
    if (instance == nullptr)
        return report.exitStatus();
    // The caller owns the editor, and JUCE wants it deleted before its processor; that is why
    // editor.reset() comes before instance.reset() below.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    report.check (editor != nullptr, "the editor opens");
    if (editor != nullptr)
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Timers and posted messages of the editor run during these 1.5 s, ahead of the checks of
        // its size and of the preset folder.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
        report.check (editor->getWidth() > 0 && editor->getHeight() > 0, "the editor has a size",
                      juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight()));
        editor.reset();
    }
    report.check (presetFolder.isDirectory(), "the preset folder is in the user's documents",
                  presetFolder.getFullPathName()
                      + (folderWasThere ? ", there before" : ", made by the editor"));
    instance.reset();
    return report.exitStatus();
}

// Compares the parameter lists, then the samples. Differing lists are counted as a failure and the
// samples are still compared. limitDb is normally negative: -60 asks for a difference at least 60
// dB below the reference.
int compare (const juce::File& reference, const juce::File& other, double limitDb)
{
    Report report;
    // A list that is not there reads as empty text and gives no lines. trimEnd takes off the
    // newline render writes last, which would otherwise count as a line of its own.
    const auto readList = [] (const juce::File& render)
    { return juce::StringArray::fromLines (parameterListBeside (render).loadFileAsString().trimEnd()); };
    const auto referenceParameters = readList (reference), otherParameters = readList (other);
    int firstDifference = 0;
    // StringArray returns an empty string past its end, so a shorter other list stops the search
    // at its first missing line, and the message below can use the index even when it equals the
    // size.
    while (firstDifference < referenceParameters.size()
           && referenceParameters[firstDifference] == otherParameters[firstDifference])
        ++firstDifference;
    // The size condition keeps two empty lists from passing as equal.
    report.check (referenceParameters.size() > ourParameterCount && referenceParameters == otherParameters,
                  "the same parameters",
                  juce::String (referenceParameters.size()) + " and " + juce::String (otherParameters.size())
                      + " listed"
                      + (referenceParameters == otherParameters
                             ? juce::String()
                             : ", first difference \"" + referenceParameters[firstDifference] + "\" / \""
                                   + otherParameters[firstDifference] + "\""));

    juce::AudioBuffer<float> a, b;
    double rateA = 0.0, rateB = 0.0;
    const bool read = readWav (reference, a, rateA) && readWav (other, b, rateB);
    const bool sameShape =
        a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples() && rateA == rateB;
    report.check (read && sameShape, "read both renders, of the same length and rate");
    // The loop below indexes both buffers with the sizes of the first, so renders of different
    // shape must not get there.
    if (! (read && sameShape))
        return report.exitStatus();

    double referenceEnergy = 0.0, differenceEnergy = 0.0, peakDifference = 0.0;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const double x = a.getSample (channel, i), difference = b.getSample (channel, i) - x;
            referenceEnergy += x * x;
            differenceEnergy += difference * difference;
            peakDifference = std::max (peakDifference, std::abs (difference));
        }
    // These are energies, hence 10 and not 20: a difference of a thousandth of the reference in
    // every sample gives a ratio of 1e-6, or -60 dB, which passes a limit of -50 and fails one of
    // -80. A silent reference fails even against an identical render, and a NaN in either render
    // fails every comparison.
    const double residualDb = 10.0 * std::log10 (differenceEnergy / referenceEnergy);
    report.check (referenceEnergy > 0.0 && (differenceEnergy == 0.0 || residualDb <= limitDb),
                  "the renders match within " + juce::String (limitDb, 0) + " dB",
                  differenceEnergy == 0.0 ? juce::String ("identical")
                                          : "difference " + juce::String (residualDb, 1)
                                                + " dB against the reference, peak difference "
                                                + decibels (peakDifference) + " full scale");
    return report.exitStatus();
}

// Status 2 tells a wrong command line apart from 1, a failed check.
int usage()
{
    std::cerr << "usage: vortelux_vst3_check signal IN.wav [sampleRate]\n"
                 "       vortelux_vst3_check render BUNDLE IN.wav OUT.wav [blockSize]\n"
                 "       vortelux_vst3_check editor BUNDLE\n"
                 "       vortelux_vst3_check compare REFERENCE.wav OTHER.wav LIMIT_DB\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    // Has to outlive the command: the plug-in hosting and the dispatch loops need JUCE's message
    // manager, which is shut down when this goes out of scope.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // The program name is left out, so args[0] is the command and file (1) its first path. Without
    // arguments args[0] is an empty string, which matches no command and ends in usage().
    const juce::StringArray args (argv + 1, argc - 1);
    // Relative paths start from the working directory; getChildFile returns an absolute path as it
    // is.
    const auto file = [&] (int index)
    { return juce::File::getCurrentWorkingDirectory().getChildFile (args[index]); };

    if (args[0] == "signal" && (args.size() == 2 || args.size() == 3))
        return writeSignal (file (1), args.size() == 3 ? args[2].getDoubleValue() : 48000.0);
    if (args[0] == "render" && (args.size() == 4 || args.size() == 5))
        return render (file (1), file (2), file (3), args.size() == 5 ? args[4].getIntValue() : 512);
    if (args[0] == "editor" && args.size() == 2)
        return openEditor (file (1));
    if (args[0] == "compare" && args.size() == 4)
        return compare (file (1), file (2), args[3].getDoubleValue());
    return usage();
}
