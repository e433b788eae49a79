// The value bubble: the dark label that shows a dragged knob's or fader's value above it.
#include "editor/PluginEditor.h"

#include "editor/bubble/SliderValueListenerImpl.h"
#include "editor/bubble/ValueText.h"
#include "engine/PluginProcessor.h"

void SliderValueListenerImpl::sliderValueChanged (juce::Slider* slider)
{
    if (editor != nullptr)
        editor->formatValueText (slider);
}

void SliderValueListenerImpl::sliderDragStarted (juce::Slider* slider)
{
    if (editor != nullptr)
        editor->showValueBubble (slider);
}

void SliderValueListenerImpl::sliderDragEnded (juce::Slider*)
{
    if (editor != nullptr)
        editor->hideValueBubble();
}

// Rewrites the bubble's text from the slider's present state. showValueBubble calls it before the
// bubble appears, and each value change calls it again.
void VORTELUXAudioProcessorEditor::formatValueText (juce::Slider* slider)
{
    if (slider == nullptr || valueBubble == nullptr)
        return;

    value_text::Reading reading;
    reading.value = slider->getValue();
    const auto range = slider->getRange();
    // A range without length is passed on with interval 0.
    reading.interval = range.getEnd() > range.getStart() ? slider->getInterval() : 0.0;
    reading.ownText = slider->getTextFromValue (reading.value);
    reading.format = slider->getProperties()[value_text::formatProperty].toString();
    reading.proportion = slider->valueToProportionOfLength (reading.value);
    reading.isSyncedEchoTime = isEchoTimeKnob (slider) && isParameterOn ("fx1Sync");

    valueBubble->setText (value_text::format (reading), juce::dontSendNotification);
    // While the bubble is hidden, its place is left to showValueBubble.
    if (valueBubble->isVisible())
        placeValueBubble (*slider);
}

void VORTELUXAudioProcessorEditor::showValueBubble (juce::Slider* slider)
{
    if (slider == nullptr || valueBubble == nullptr)
        return;
    // Text and place are set before the bubble is made visible, so that it does not appear with
    // the last drag's value or position.
    formatValueText (slider);
    placeValueBubble (*slider);
    valueBubble->setVisible (true);
    valueBubble->toFront (true);
}

void VORTELUXAudioProcessorEditor::hideValueBubble()
{
    if (valueBubble != nullptr)
        valueBubble->setVisible (false);
}

void VORTELUXAudioProcessorEditor::placeValueBubble (juce::Slider& slider)
{
    // The slider may sit inside another component, so its bounds are converted to the editor's
    // coordinates, matching the width and height passed below.
    const auto control = getLocalArea (&slider, slider.getLocalBounds());
    valueBubble->setBounds (value_text::placeAbove (control, getWidth(), getHeight()));
    valueBubble->toFront (false);
}

bool VORTELUXAudioProcessorEditor::isEchoTimeKnob (const juce::Slider* slider) const
{
    // The knob meant is the first one of the first effect unit. Both emptiness checks come before
    // front(), which is undefined on an empty container.
    return !fxUnits.empty() && !fxUnits.front().knobs.empty() &&
           fxUnits.front().knobs.front().get() == slider;
}
