// Renders the sound cases into reference files, or compares fresh renders with them.
//
//   vortelux_sound_render write DIR [filters]     one 32-bit float WAV per case, rate and block
//   vortelux_sound_render compare DIR [filters]   prints rms(difference)/rms(reference) per file
//   vortelux_sound_render write-test DIR          the test suite's references (24-bit FLAC)
//
// filters: --rates 44100,48000,96000  --blocks 1,7,64,512  --cases NAME,NAME (substrings)
//          --bound DB (compare: the largest difference that passes, default -100)
//          --set ID=VALUE,ID=VALUE (plain parameter values applied after the case, for experiments)
#include "../SoundCases.h"
#include "../SoundReferenceFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
// The defaults cover the full grid of three rates and four block sizes; a filter on the command
// line replaces its list.
struct Options
{
    juce::String command;
    juce::File folder;
    juce::Array<double> rates { 44100.0, 48000.0, 96000.0 };
    juce::Array<int> blocks { 1, 7, 64, 512 };
    juce::StringArray caseFilters;
    double boundDb = -100.0;
    juce::StringPairArray overrides;
};

// Empty items are dropped, so "1,,7" gives "1" and "7".
juce::StringArray listArgument (const juce::String& text)
{
    juce::StringArray items;
    items.addTokens (text, ",", "");
    items.removeEmptyStrings();
    return items;
}

// Options are read as pairs of key and value after the command and folder. An unknown key ends
// parsing with false, which makes main print the usage.
bool parse (int argc, char** argv, Options& options)
{
    if (argc < 3)
        return false;
    options.command = argv[1];
    // A relative folder is resolved against the working directory; getChildFile takes an absolute
    // path as it is.
    options.folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const juce::String key (argv[i]), value (argv[i + 1]);
        if (key == "--rates")
        {
            // Cleared first, so that the given rates replace the defaults and are not added to
            // them.
            options.rates.clear();
            for (const auto& item : listArgument (value))
                options.rates.add (item.getDoubleValue());
        }
        else if (key == "--blocks")
        {
            options.blocks.clear();
            for (const auto& item : listArgument (value))
                options.blocks.add (item.getIntValue());
        }
        else if (key == "--cases")
            options.caseFilters = listArgument (value);
        else if (key == "--bound")
            options.boundDb = value.getDoubleValue();
        else if (key == "--set")
            for (const auto& item : listArgument (value))
                options.overrides.set (item.upToFirstOccurrenceOf ("=", false, false),
                                       item.fromFirstOccurrenceOf ("=", false, false));
        else
            return false;
    }
    return options.command == "write" || options.command == "compare" || options.command == "write-test";
}

// Without filters every case passes; otherwise one matching substring is enough.
bool selected (const Options& options, const sound_cases::SettingsCase& settings)
{
    if (options.caseFilters.isEmpty())
        return true;
    for (const auto& filter : options.caseFilters)
        if (settings.name.contains (filter))
            return true;
    return false;
}

// Stops at the first file that cannot be written, leaving those already written in place.
int writeTestReferences (const Options& options)
{
    options.folder.createDirectory();
    for (const auto& settings : sound_cases::testSettingsCases())
        for (const auto render : sound_cases::testRenders)
        {
            const auto output = sound_cases::render (settings, render.sampleRate, render.blockSize);
            if (! sound_cases::writeCompressed (
                    output, render.sampleRate,
                    sound_cases::testReferenceFile (options.folder, settings, render)))
            {
                std::fprintf (stderr, "cannot write %s\n", settings.name.toRawUTF8());
                return 1;
            }
            // Looked up again, because the gain in the file's name is chosen from the peak while
            // writing and was not known before.
            const auto file = sound_cases::testReferenceFile (options.folder, settings, render);
            const auto stored = sound_cases::readAudio (file);
            // Both sides come from the same render, so this shows the loss from storing alone and
            // not any change in the sound.
            std::printf ("%-60s stored within %.1f dB\n", file.getFileName().toRawUTF8(),
                         sound_cases::differenceDb (stored, output));
        }
    return 0;
}

// Renders each selected case at each rate and block size, then either writes the result or
// compares it with the file of the same name. The result is the exit code: 0 on success, 1 when a
// file cannot be written or a comparison exceeds the bound.
int run (const Options& options)
{
    if (options.command == "write-test")
        return writeTestReferences (options);

    if (options.command == "write")
        options.folder.createDirectory();
    int failures = 0;
    // Starts below the -400 dB that an exact match gives, so the first comparison replaces it.
    double worst = -1000.0;
    // Taken by value, since apply may be wrapped below.
    for (auto settings : sound_cases::allSettingsCases())
    {
        if (! selected (options, settings))
            continue;
        // The lambda holds its own copy of the original apply; calling through settings.apply
        // instead would reach the wrapper itself. The overrides run after the case and so win over
        // its values.
        if (options.overrides.size() > 0)
            settings.apply =
                [apply = settings.apply, overrides = options.overrides] (VORTELUXAudioProcessor& processor)
            {
                apply (processor);
                // The text after "=" is read as a number in the parameter's own range, so
                // "transpose=-2" sets -2 and not a normalised value.
                for (const auto& id : overrides.getAllKeys())
                    sound_cases::setPlainValue (processor, id.toRawUTF8(), overrides[id].getFloatValue());
            };
        for (const double rate : options.rates)
            for (const int block : options.blocks)
            {
                // Write and compare build the name in the same way, so a comparison finds its file
                // only if that case, rate and block size were written to this folder before.
                const auto file =
                    options.folder.getChildFile (sound_cases::referenceName (settings, rate, block) + ".wav");
                const auto output = sound_cases::render (settings, rate, block);
                if (options.command == "write")
                {
                    if (! sound_cases::writeFloat (output, rate, file))
                    {
                        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
                        return 1;
                    }
                    std::printf ("%s\n", file.getFileName().toRawUTF8());
                }
                else
                {
                    // An unreadable or absent file reads as an empty buffer, whose shape differs
                    // from the render, so it yields +400 dB and counts as a failure at the default
                    // bound.
                    const double db = sound_cases::differenceDb (output, sound_cases::readAudio (file));
                    // The bound itself still passes: with -100, a result of -100.0 is accepted and
                    // -99.9 fails.
                    const bool pass = db <= options.boundDb;
                    worst = std::max (worst, db);
                    failures += pass ? 0 : 1;
                    std::printf ("%-60s %8.1f dB%s\n", file.getFileName().toRawUTF8(), db,
                                 pass ? "" : "  FAIL");
                }
                // Shows each line as soon as its render is done, even when the output goes to a
                // pipe or a file.
                std::fflush (stdout);
            }
    }
    if (options.command == "compare")
        std::printf ("worst %.1f dB, %d above %.1f dB\n", worst, failures, options.boundDb);
    // Only compare raises failures, so a write that gets this far returns 0.
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    // Sets up JUCE's message manager on this thread, which loading the captures relies on. It is
    // declared first so that it outlives everything the renders create.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    Options options;
    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr,
                      "usage: %s write|compare|write-test DIR [--rates R,R] [--blocks B,B] "
                      "[--cases NAME,NAME] [--bound DB]\n",
                      argv[0]);
        // A code of its own, so that a script can tell wrong arguments from a failed comparison,
        // which returns 1.
        return 2;
    }
    return run (options);
}
