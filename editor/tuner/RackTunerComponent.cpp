#include "editor/tuner/RackTunerComponent.h"

#include "engine/PluginProcessor.h"

RackTunerComponent::RackTunerComponent (VORTELUXAudioProcessor& processorToWatch)
    : processor (processorToWatch)
{
    setName ("Pellan rack tuner");
    setTitle ("Chromatic tuner");
}

void RackTunerComponent::paint (juce::Graphics& g)
{
    // Placeholder panel: the tuner readout comes with the tuner display.
    const auto area = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2d30), 0.0f, 0.0f, juce::Colour (0xff131517),
                                             0.0f, area.getHeight(), false));
    g.fillRoundedRectangle (area, area.getHeight() * 0.06f);
    g.setColour (juce::Colour (0xff777c7d));
    g.drawRoundedRectangle (area.reduced (1.0f), area.getHeight() * 0.06f, 1.0f);
    g.setColour (juce::Colour (0xff747a7b));
    g.setFont (juce::Font (area.getHeight() * 0.3f, juce::Font::bold));
    g.drawText (processor.tunerEnabled.load() ? "--" : "", area, juce::Justification::centred, false);
}
