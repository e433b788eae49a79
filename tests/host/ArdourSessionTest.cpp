#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

#include <cmath>
#include <iostream>
#include <map>

// The built VST3 in a real host: Ardour, headless through its Lua session tool with the Dummy
// backend, in a home and configuration folders of the test's own. A track with one input and
// Ardour's default routing renders through the plug-in; the session is saved, opened again in a
// new Ardour, and the parameters and the render come back as they were.
namespace
{
const juce::File ardourFiles (VORTELUX_ARDOUR_FILES_DIR);

struct ScratchFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vortelux-ardour-" + juce::Uuid().toString());
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
};

// Runs a program with the test's home and configuration folders in its environment, ended by
// coreutils' timeout should it hang.
ProgramRun runWithEnvironment (const juce::StringPairArray& environment, const juce::StringArray& command,
                               int timeoutSeconds)
{
    juce::StringArray arguments { "/usr/bin/env" };
    for (const auto& key : environment.getAllKeys())
        arguments.add (key + "=" + environment[key]);
    arguments.addArray ({ "timeout", juce::String (timeoutSeconds) });
    arguments.addArray (command);
    return runProgram (arguments, (timeoutSeconds + 10) * 1000);
}

std::map<juce::String, double> parametersIn (const juce::String& output)
{
    std::map<juce::String, double> values;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("parameter "))
        {
            const auto rest = line.fromFirstOccurrenceOf ("parameter ", false, false);
            values[rest.upToLastOccurrenceOf (" ", false, false)] =
                rest.fromLastOccurrenceOf (" ", false, false).getDoubleValue();
        }
    return values;
}

std::unique_ptr<juce::AudioBuffer<float>> readRender (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    auto buffer =
        std::make_unique<juce::AudioBuffer<float>> ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (buffer.get(), 0, buffer->getNumSamples(), 0, true, true);
    return buffer;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}

// Ardour 7.3's export now and then corrupts its own heap, and Ardour dies of it during the export
// or soon after (glibc's heap checks abort it, or it faults), with or without this plug-in in the
// session: about one export in ten while several sessions run at once here. A step that dies by a
// signal once its export has begun says nothing of the plug-in and is repeated; a step that ends
// in any other way, or dies earlier, is judged as it is.
bool diedInArdoursExport (const ProgramRun& run)
{
    return run.endedBySignal() && run.output.contains ("exporting ");
}

double rmsDb (const juce::AudioBuffer<float>& buffer, int channel)
{
    return juce::Decibels::gainToDecibels ((double) buffer.getRMSLevel (channel, 0, buffer.getNumSamples()),
                                           -200.0);
}
} // namespace

TEST (ArdourSession, TrackWithOneInputSoundsAndTheSessionReopensAsSaved)
{
    const juce::File luaTool (VORTELUX_ARDOUR_LUA), scanner (VORTELUX_ARDOUR_VST3_SCANNER);
    ASSERT_TRUE (luaTool.existsAsFile() && scanner.existsAsFile())
        << "Ardour's Lua session tool and VST3 scanner are needed (Debian package ardour)";

    const ScratchFolder scratch;
    const auto home = scratch.folder.getChildFile ("home");
    const auto config = scratch.folder.getChildFile ("config");
    const auto renders = scratch.folder.getChildFile ("renders");
    const auto session = scratch.folder.getChildFile ("session");
    ASSERT_TRUE (config.getChildFile ("ardour7/export").createDirectory());
    ASSERT_TRUE (ardourFiles.getChildFile ("config").copyFileTo (config.getChildFile ("ardour7/config")));
    ASSERT_TRUE (ardourFiles.getChildFile ("render.preset")
                     .copyFileTo (config.getChildFile ("ardour7/export/render.preset")));

    // Ardour finds VST3 bundles in ~/.vst3. Its plug-in cache is kept only while it is newer than
    // the module, so the copy gets a modification time safely in the past.
    const juce::File bundle (VORTELUX_VST3_BUNDLE);
    const auto installed = home.getChildFile (".vst3").getChildFile (bundle.getFileName());
    ASSERT_TRUE (installed.getParentDirectory().createDirectory());
    ASSERT_TRUE (bundle.copyDirectoryTo (installed));
    const juce::Time past (juce::Time::getCurrentTime().toMilliseconds() / 1000 * 1000 - 60000);
    for (const auto& entry : juce::RangedDirectoryIterator (installed, true, "*", juce::File::findFiles))
        entry.getFile().setLastModificationTime (past);

    juce::StringPairArray environment;
    environment.set ("HOME", home.getFullPathName());
    environment.set ("XDG_CONFIG_HOME", config.getFullPathName());
    environment.set ("XDG_CACHE_HOME", scratch.folder.getChildFile ("cache").getFullPathName());
    environment.set ("XDG_DATA_HOME", scratch.folder.getChildFile ("data").getFullPathName());
    environment.set ("LD_LIBRARY_PATH", scanner.getParentDirectory().getFullPathName());
    environment.set ("VORTELUX_SESSION_DIR", session.getFullPathName());
    environment.set ("VORTELUX_EXPORT_DIR", renders.getFullPathName());
    // glibc's heap checks write to standard error, not to a terminal.
    environment.set ("LIBC_FATAL_STDERR_", "1");

    const auto scan =
        runWithEnvironment (environment, { scanner.getFullPathName(), installed.getFullPathName() }, 120);
    ASSERT_TRUE (scan.exitCode == 0 && scan.output.contains ("Found Plugin: VORTE LUX")) << scan.output;

    const auto script = ardourFiles.getChildFile ("session.lua").getFullPathName();
    ProgramRun created, reopened;
    int exportCrashes = 0;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        session.deleteRecursively();
        renders.deleteRecursively();
        environment.set ("VORTELUX_STEP", "create");
        created = runWithEnvironment (environment, { luaTool.getFullPathName(), script }, 180);
        reopened = {};
        if (diedInArdoursExport (created))
        {
            ++exportCrashes;
            continue;
        }
        ASSERT_TRUE (created.exitCode == 0 && created.output.contains ("render before")) << created.output;

        environment.set ("VORTELUX_STEP", "reopen");
        reopened = runWithEnvironment (environment, { luaTool.getFullPathName(), script }, 180);
        if (! diedInArdoursExport (reopened))
            break;
        ++exportCrashes;
    }
    RecordProperty ("ardour_export_crashes", exportCrashes);
    if (exportCrashes > 0)
        std::cout << "Ardour died in its export " << exportCrashes << " time(s); the session was made again\n";
    ASSERT_TRUE (created.exitCode == 0 && created.output.contains ("render before")) << created.output;
    EXPECT_TRUE (created.output.contains ("routing inputs 1 outputs 2")) << created.output;
    ASSERT_TRUE (reopened.exitCode == 0 && reopened.output.contains ("render after")) << reopened.output;

    // The values set before saving read back after reopening.
    const auto setValues = parametersIn (created.output), readBack = parametersIn (reopened.output);
    ASSERT_EQ (setValues.size(), 2u) << created.output;
    EXPECT_NEAR (setValues.at ("Output"), 0.75, 1e-4);
    EXPECT_NEAR (setValues.at ("Chamber Type"), 1.0, 1e-4);
    for (const auto& [name, value] : setValues)
    {
        ASSERT_EQ (readBack.count (name), 1u) << name << "\n" << reopened.output;
        EXPECT_NEAR (readBack.at (name), value, 1e-4) << name;
    }

    const auto before = readRender (renders.getChildFile ("before/render.wav"));
    const auto after = readRender (renders.getChildFile ("after/render.wav"));
    ASSERT_TRUE (before != nullptr && after != nullptr);
    ASSERT_EQ (before->getNumChannels(), 2);
    ASSERT_EQ (after->getNumChannels(), 2);
    EXPECT_TRUE (allFinite (*before));
    EXPECT_TRUE (allFinite (*after));
    EXPECT_GT (before->getMagnitude (0, before->getNumSamples()), 1e-3f);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_NEAR (rmsDb (*after, channel), rmsDb (*before, channel), 0.5) << "channel " << channel;
        RecordProperty ("peak_" + std::to_string (channel),
                        std::to_string (before->getMagnitude (channel, 0, before->getNumSamples())));
        RecordProperty ("rms_db_before_" + std::to_string (channel),
                        std::to_string (rmsDb (*before, channel)));
        RecordProperty ("rms_db_after_" + std::to_string (channel), std::to_string (rmsDb (*after, channel)));
    }
}
