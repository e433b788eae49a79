#pragma once

#include "editor/components/LedLamp.h"
#include "editor/components/MidiLearnControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The controls of one pedal or effect on the board pages, and the rectangle they are laid out in.
struct BoardUnit
{
    std::vector<std::unique_ptr<MidiLearnControl<juce::Slider>>> knobs;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    std::unique_ptr<MidiLearnControl<juce::ImageButton>> switch1;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> switch1Attachment;
    std::unique_ptr<MidiLearnControl<juce::ImageButton>> switch2;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> switch2Attachment;
    std::unique_ptr<MidiLearnControl<juce::ImageButton>> footswitch;
    std::unique_ptr<vortelux::LedLamp> led;
    juce::String onParameterID;
    bool isFaderUnit = false;
    int switch1State = -1; // picture last applied: -1 unknown, 0 off, 1 on
    int switch2State = -1;
    int x = 0, y = 0, width = 0, height = 0; // design units
    int kind = 0;                            // board_layout::Kind
    int ledColour = 0;                       // index of the lamp's colour among the LED pictures

    BoardUnit() = default;
    BoardUnit (BoardUnit&&) = default;
    BoardUnit& operator= (BoardUnit&&) = delete; // would free controls before their attachments

    juce::Rectangle<int> getBounds() const { return {x, y, width, height}; }

    // Attachments go before the controls they are attached to.
    ~BoardUnit()
    {
        switch2Attachment.reset();
        switch1Attachment.reset();
        knobAttachments.clear();
    }
};
