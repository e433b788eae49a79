#include "editor/presets/PresetFiles.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message manager and singletons live for the whole test run, as they do in a host. Every
// editor the tests open keeps its preset folder in a temporary folder of the run, never in the
// user's documents.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto root = juce::File::createTempFile ("vortelux-tests");
    root.createDirectory();
    int result = 0;
    {
        const preset_files::ScopedRootsForTesting roots (root.getChildFile ("documents"),
                                                         root.getChildFile ("temp"));
        result = RUN_ALL_TESTS();
    }
    root.deleteRecursively();
    return result;
}
