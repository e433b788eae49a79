/*
 * Lets tests look into a live editor and drive it as a host and a user would. The static accessors
 * hand out references and borrowed pointers to the editor's controls, while EditorFixture owns a
 * processor and the editor made from it. Parameter writes go through the host-notifying path and
 * reads come from the raw parameter values. Clicks and timers need the message loop, so their
 * effects show only after runMessages.
 */
#pragma once

#include "editor/PluginEditor.h"
#include "editor/pages/PageSlideComponent.h"
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "engine/PluginProcessor.h"

#include <memory>

// Reaches the editor's private controls for the tests.
struct EditorTestAccess
{
    using Editor = VORTELUXAudioProcessorEditor;

    // Borrowed from the editor's smart pointer: null while the control does not exist, and no
    // longer valid once the editor is gone.
    static juce::Slider* inputKnob (Editor& e) { return e.inputKnob.get(); }
    static juce::Slider* gateKnob (Editor& e) { return e.gateKnob.get(); }
    static juce::Slider* transposeKnob (Editor& e) { return e.transposeKnob.get(); }
    static juce::Slider* outputKnob (Editor& e) { return e.outputKnob.get(); }
    static juce::Slider* ampKnob (Editor& e, int index) { return e.ampKnobs[(size_t)index].get(); }
    // Counts from zero, so 1 is the second cabinet's button; the index must be in range.
    static juce::ImageButton& cabButton (Editor& e, int index) { return e.cabButtons[(size_t)index]; }
    static juce::Component* cabCaption (Editor& e, int index) { return e.cabCaptions[(size_t)index].get(); }
    static juce::ImageComponent* cabOverlay (Editor& e, int index)
    {
        return e.cabOverlays[(size_t)index].get();
    }
    static vortelux::PageButton& pageButton (Editor& e, int index) { return e.pageButtons[(size_t)index]; }
    static juce::ImageComponent& pageLabel (Editor& e, int index) { return e.pageLabels[(size_t)index]; }
    static juce::ImageButton& gateBypassSwitch (Editor& e) { return e.gateBypassSwitch; }
    static juce::ImageButton& transposeSwitch (Editor& e) { return e.transposeSwitch; }
    static juce::ImageButton& ampBankSwitch (Editor& e) { return e.ampBankSwitch; }
    static juce::ImageButton& logoButton (Editor& e) { return e.logoButton; }
    static juce::ImageButton& partnerLogoButton (Editor& e) { return e.partnerLogoButton; }
    static juce::ImageButton* presetButton (Editor& e, int index)
    {
        return e.presetStripButtons[(size_t)index].get();
    }
    static juce::Label& presetLabel (Editor& e) { return e.presetLabel; }
    static vortelux::FilmStripImageComponent* inputMeter (Editor& e, int channel)
    {
        return e.inputMeterDisplays[(size_t)channel].get();
    }
    static vortelux::FilmStripImageComponent* outputMeter (Editor& e, int channel)
    {
        return e.outputMeterDisplays[(size_t)channel].get();
    }
    static vortelux::FilmStripImageComponent* ampProfileDisplay (Editor& e)
    {
        return e.ampProfileDisplay.get();
    }
    static RackTunerComponent* rackTuner (Editor& e) { return e.rackTuner.get(); }
    static TunerDimmerComponent* tunerDimmer (Editor& e) { return e.tunerDimmer.get(); }
    static PageSlideComponent* pageSlide (Editor& e) { return e.pageSlide.get(); }
    static float scale (Editor& e) { return e.scale; }
    static juce::Point<int> offset (Editor& e) { return {e.offsetX, e.offsetY}; }
    static int toggleStateWord (Editor& e) { return e.toggleStateWord; }
    // Whether the pictures the first page does not show have reached the controls.
    static bool laterPicturesApplied (Editor& e) { return e.laterPicturesApplied; }
};

// Counts what the processor reports to its host: non-parameter state changes and change gestures.
struct HostReportCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // Other changes, such as a new latency, come through this same callback and are left out of
    // the count.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++stateChanges;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }
    // Plain integers, so the reports have to arrive on the thread that reads the counts.
    int stateChanges = 0, gestureBegins = 0, gestureEnds = 0;
};

// A processor with its editor, as a host holds them.
struct EditorFixture
{
    // createEditor returns a base-class pointer and passes ownership to the caller, so the result
    // is cast and handed to the unique_ptr at once.
    EditorFixture()
        : editor (std::unique_ptr<VORTELUXAudioProcessorEditor> (
              dynamic_cast<VORTELUXAudioProcessorEditor*> (processor.createEditor())))
    {
    }

    // Gives the value in the parameter's own units, not the 0 to 1 form. The ID must name an
    // existing parameter, because the looked-up pointer is dereferenced.
    float value (const char* parameterID) const
    {
        return processor.parameters.getRawParameterValue (parameterID)->load();
    }

    // Converts to the 0 to 1 form that hosts use, so listeners are notified and a value off the
    // parameter's steps may read back rounded.
    void setValue (const char* parameterID, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (parameterID);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Lets queued clicks, deferred calls and timers run.
    static void runMessages (int milliseconds = 30)
    {
        // Must be called on the message thread. It is static so that tests without a fixture can
        // use it too.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    static void click (juce::Button& button)
    {
        // triggerClick only posts the click, so the button's handler runs inside the runMessages
        // call that follows.
        button.triggerClick();
        runMessages();
    }

    // Must stay declared before editor: the editor is created from it and, as members are
    // destroyed in reverse, is gone before the processor.
    VORTELUXAudioProcessor processor;
    std::unique_ptr<VORTELUXAudioProcessorEditor> editor;
};
