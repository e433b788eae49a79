#include "StateTestSupport.h"

#include <gtest/gtest.h>

// A state handed between a processor created directly and the VST3 plug-in loaded by a host, in
// three steps that ctest runs in order (see tests/host/CMakeLists.txt): this program writes a
// state, the hosted plug-in restores it and saves its own, and this program restores that one.
namespace
{
using namespace state_test;

juce::File exchangeFolder() { return juce::File (VORTELUX_STATE_EXCHANGE_DIR); }
const char* const exchangeIrPath = "/nonexistent/cabinets/exchange-cabinet.wav";

void customiseForExchange (VORTELUXAudioProcessor& processor)
{
    setPlain (processor, "gate", -40.0f);
    setPlain (processor, "ampProfile", 3.25f);
    setPlain (processor, "fx2Type", 3.0f);
    setPlain (processor, "p3On", 1.0f);
    setPlain (processor, "pedalChain", (float) (3 + 16 * 7));
    setPlain (processor, "transpose", -5.0f);
    processor.midiMappings.targets[0].key = 1 + 74; // controller 74, channel 1, on "input"
    loadState (processor, [&] {
        auto tree = treeOf (saveState (processor));
        tree.setProperty ("customIrPath", exchangeIrPath, nullptr);
        return blockOf (tree);
    }());
}
} // namespace

TEST (StateExchangeStep, WriteDirectState)
{
    VORTELUXAudioProcessor processor;
    customiseForExchange (processor);
    ASSERT_TRUE (exchangeFolder().createDirectory());
    const auto block = saveState (processor);
    ASSERT_TRUE (exchangeFolder().getChildFile ("direct.state").replaceWithData (block.getData(), block.getSize()));
}

TEST (StateExchangeStep, ReadHostedState)
{
    juce::MemoryBlock hosted;
    ASSERT_TRUE (exchangeFolder().getChildFile ("hosted.state").loadFileAsData (hosted))
        << "the hosted step writes " << exchangeFolder().getChildFile ("hosted.state").getFullPathName();

    VORTELUXAudioProcessor expected;
    customiseForExchange (expected);
    // The host changed "output" to +6 dB before saving.
    setPlain (expected, "output", 6.0f);

    VORTELUXAudioProcessor restored;
    loadState (restored, hosted);
    EXPECT_NEAR (plainValue (restored, "output"), 6.0f, 0.01f);
    EXPECT_TRUE (treeOf (saveState (restored)).isEquivalentTo (treeOf (saveState (expected))));
    EXPECT_EQ (restored.midiMappings.targets[0].key.load(), 1 + 74);
    EXPECT_EQ (restored.getCustomIrPath(), juce::String (exchangeIrPath));
}
