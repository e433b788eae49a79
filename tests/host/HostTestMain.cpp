#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

// The hosting tests open plug-in windows. JUCE installs its X error handlers (which ignore the
// errors a display without a window manager reports) only in applications, so this test program
// presents itself as one before the windowing system starts.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
