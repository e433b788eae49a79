/*
 * Builds the editor, keeps it in step with the processor through a timer, and takes it down again.
 * Each tick reads parameters, meters and flags that the processor holds and brings the controls up
 * to date, in places only where something changed. Edits go the other way through the parameter
 * setters, which notify the host. Work that may run late checks a safe pointer or the closing flag
 * before it touches the editor.
 */
#include "editor/PluginEditor.h"

#include "editor/EditorTiming.h"
#include "editor/PictureDecoder.h"
#include "editor/StandaloneHost.h"
#include "editor/bubble/SliderValueListenerImpl.h"
#include "editor/overlays/InfoOverlay.h"
#include "editor/pages/PageSlideComponent.h"
#include "editor/presets/PresetFiles.h"
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "engine/PluginProcessor.h"
#include "engine/cabinets/CabinetChoice.h"

#include <cmath>

namespace
{
constexpr int initialWidth = 1024, initialHeight = 690;
// The limits have exactly the design ratio: 1000 x 674 is half of 2000 x 1348 and 4000 x 2696 is
// twice it, so the fixed ratio and the limits do not work against each other.
constexpr int minimumWidth = 1000, minimumHeight = 674;
constexpr int maximumWidth = 4000, maximumHeight = 2696;
constexpr double designAspectRatio = 2000.0 / 1348.0;
constexpr int imageCacheTimeoutMs = 60000;
constexpr float dimmedControlAlpha = 0.35f;

// Turns a meter reading into 0 to 1. NaN and infinity become 0, since limiting alone would let a
// NaN through to the frame arithmetic.
float clampedMeter (const std::atomic<float>& meter)
{
    const float value = meter.load (std::memory_order_relaxed);
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}
} // namespace

VORTELUXAudioProcessorEditor::VORTELUXAudioProcessorEditor (VORTELUXAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit)
{
    // Calls resized() at once, before any control exists; the controls get their places from
    // layoutControls further down.
    setSize (initialWidth, initialHeight);
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    if (auto* aspectConstrainer = getConstrainer())
        aspectConstrainer->setFixedAspectRatio (designAspectRatio);

    presetFolder = preset_files::documentsFolder();

    createFactoryPresets();
    loadLayout();
    // A picture no longer in use stays cached for a minute, so an editor opened again within that
    // time need not decode it.
    juce::ImageCache::setCacheTimeout (imageCacheTimeoutMs);
    loadImages();

    createControls();
    createBoardControls();
    initialiseMidiControls();

    pageSlide = std::make_unique<PageSlideComponent>();
    addChildComponent (*pageSlide);

    updateScale();
    layoutControls();
    updatePageButtons();
    updatePageVisibility();

    startTimer (editor_timing::idleTimerMs);

    // Standalone hook: runs once the window holding the editor exists.
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> safeThis (this);
    // Runs on a later pass of the message loop, when the editor may be gone. Muting the input does
    // not go through the editor and needs no check; hiding the button does.
    juce::MessageManager::callAsync (
        [safeThis]
        {
            standalone_host::muteInput();
            if (safeThis != nullptr && !safeThis->isClosing)
                safeThis->hideStandaloneOptionsButton();
        });
}

VORTELUXAudioProcessorEditor::~VORTELUXAudioProcessorEditor()
{
    audioProcessor.midiMappings.learnTarget.exchange (-1);
    // A mapping change made since the last tick would otherwise not be reported to the host. The
    // exchange reads and clears the flag in one step, so a change flagged at the same moment is
    // not lost.
    if (audioProcessor.midiMappings.mappingsChanged.exchange (false))
        audioProcessor.updateHostDisplay (
            juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    // Set before the dialogs close, so that code run by their closing already sees it.
    isClosing = true;
    stopTimer();
    closeOpenDialogs();
    closeInfoOverlays();

    // The controls that use the editor's look-and-feels go first; resetting them as well keeps any
    // control that outlives this point from pointing at a destroyed look-and-feel.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

void VORTELUXAudioProcessorEditor::hideStandaloneOptionsButton()
{
    if (!juce::JUCEApplicationBase::isStandaloneApp())
        return;

    // The button belongs to the window around the editor, so the search climbs to the topmost
    // parent and looks at its direct children. The first match ends it.
    juce::Component* top = this;
    while (top->getParentComponent() != nullptr)
        top = top->getParentComponent();

    for (auto* child : top->getChildren())
    {
        auto* button = dynamic_cast<juce::Button*> (child);
        if (button == nullptr)
            continue;
        if (button->getButtonText() == "Options" || button->getName() == "Options" ||
            button->getName().containsIgnoreCase ("options"))
        {
            button->setVisible (false);
            button->setInterceptsMouseClicks (false, false);
            return;
        }
    }
}

void VORTELUXAudioProcessorEditor::timerCallback()
{
    auto& mappings = audioProcessor.midiMappings;
    if (mappings.mappingsChanged.exchange (false))
        audioProcessor.updateHostDisplay (
            juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    updateReadoutButtons();
    for (auto* child : getChildren())
        if (auto* overlay = dynamic_cast<InfoOverlay*> (child))
            overlay->updateMidiButton();

    if (isClosing)
        return;

    // The background decoding starts after the first painting (paintOverChildren), not here: a host
    // may show the window well after it made the editor.
    applyLaterPicturesWhenDecoded();
    syncBoardFromParameters();
    updateTransposeButton();
    // The top strip's switches (the gate's among them) show on every page, so they follow their
    // parameters on every page; the amp page's own controls are refreshed with them.
    updateToggleButtons();
    if (currentPage != ampPage)
        updateBoardControls();
    updatePageButtons();

    if (ampProfileDisplay != nullptr)
        if (const auto* ampProfile = audioProcessor.parameters.getRawParameterValue ("ampProfile"))
        {
            const float raw = ampProfile->load();
            // The range 1 to 9 is mapped onto 0 to 1: a value of 5 gives (5 - 1) * 0.125 = 0.5. A
            // reading that is not finite counts as 1, the lowest.
            const float v = std::isfinite (raw) ? juce::jlimit (1.0f, 9.0f, raw) : 1.0f;
            ampProfileDisplay->setValue ((v - 1.0f) * 0.125f);
        }

    advancePageSlide();
    updateTunerOverlay();
    updateMeters();
}

void VORTELUXAudioProcessorEditor::updateMeters()
{
    const float values[4] = {
        clampedMeter (audioProcessor.inputMeterLeft), clampedMeter (audioProcessor.inputMeterRight),
        clampedMeter (audioProcessor.outputMeterLeft), clampedMeter (audioProcessor.outputMeterRight)};

    for (size_t channel = 0; channel < 2; ++channel)
        if (auto& display = inputMeterDisplays[channel])
            display->setValue (values[channel]);

    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto& display = outputMeterDisplays[channel];
        if (display == nullptr || display->numFrames <= 0)
            continue;
        const int lastFrame = display->numFrames - 1;
        // The output meters are strips of frames: with 32 frames, a level of 0.5 gives 31 * 0.5 =
        // 15.5, rounded to frame 16. While the frame stays the same, nothing is repainted.
        const int frame =
            juce::jlimit (0, lastFrame, (int)std::round ((float)lastFrame * values[2 + channel]));
        if (frame != display->frameIndex)
        {
            display->frameIndex = frame;
            display->repaint();
        }
    }
}

float VORTELUXAudioProcessorEditor::readParameter (const char* parameterID, float fallback) const
{
    // An unknown ID gives the fallback, so isParameterOn reads a missing switch as off.
    if (const auto* value = audioProcessor.parameters.getRawParameterValue (parameterID))
        return value->load();
    return fallback;
}

bool VORTELUXAudioProcessorEditor::isParameterOn (const char* parameterID) const
{
    return readParameter (parameterID, 0.0f) > 0.5f;
}

void VORTELUXAudioProcessorEditor::setParameterValue (const char* parameterID, int plainValue)
{
    // The host takes values from 0 to 1, so the plain value is converted first. No gesture is sent
    // here, unlike in setParameterWithGesture.
    if (auto* parameter = audioProcessor.parameters.getParameter (parameterID))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float)plainValue));
}

void VORTELUXAudioProcessorEditor::setBoolParameter (const char* parameterID, bool value)
{
    if (auto* parameter = audioProcessor.parameters.getParameter (parameterID))
        parameter->setValueNotifyingHost (value ? 1.0f : 0.0f);
}

void VORTELUXAudioProcessorEditor::setParameterWithGesture (juce::RangedAudioParameter* parameter,
                                                            float plainValue)
{
    if (parameter == nullptr)
        return;
    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    // Snapping comes first, because the conversion expects a value inside the range. The gesture
    // around it lets the host take this as one edit.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
    parameter->endChangeGesture();
}

void VORTELUXAudioProcessorEditor::setCabButtonState (juce::ImageButton& button, bool on)
{
    const auto& image = on ? cabButtonOnImage : cabButtonOffImage;
    setButtonImages (button, image, image, image, true);
    button.setToggleState (on, juce::dontSendNotification);
}

void VORTELUXAudioProcessorEditor::setSwitchImages (juce::ImageButton& button, bool on)
{
    const auto& image = on ? switchOnImage : switchOffImage;
    // The picture stretches to the button's size, and the same one serves for normal, hovered and
    // pressed, without tint, so only on and off change the look.
    button.setImages (false, true, false, image, 1.0f, juce::Colours::transparentBlack, image, 1.0f,
                      juce::Colours::transparentBlack, image, 1.0f, juce::Colours::transparentBlack);
}

void VORTELUXAudioProcessorEditor::updateToggleButtons()
{
    const bool irEnable = isParameterOn ("irenable");
    const int irChoice = cabinetChoiceFor (readParameter ("irChoice", 1.0f));
    const bool pedalBypass = isParameterOn ("pedalbypass");
    const bool gateBypass = isParameterOn ("gatebypass");
    const bool ampBank = isParameterOn ("ampBank");
    const bool stereo = isParameterOn ("stereo");
    const bool bypass = isParameterOn ("bypass");
    const bool tuner = audioProcessor.tunerEnabled.load();

    // Packs the readings into one number, so that a single comparison shows any change. A choice
    // of 1 to 4 fits in bits 1 to 3, and the page starts at bit 11: with irEnable on, choice 3,
    // page 1 and the other flags off, the word is 1 + 6 + 2048 = 2055.
    const int word = (irEnable ? 1 : 0) | (irChoice << 1) | (pedalBypass ? 1 << 4 : 0) |
                     (gateBypass ? 1 << 5 : 0) | (ampBank ? 1 << 6 : 0) | (stereo ? 1 << 7 : 0) |
                     (bypass ? 1 << 8 : 0) | (tuner ? 1 << 9 : 0) | (currentPage << 11);
    // Anything the code below depends on has to be in the word; otherwise its change would not
    // show until another bit changed.
    if (word == toggleStateWord)
        return;
    toggleStateWord = word;

    setCabButtonState (cabButtons[cabA], irEnable && irChoice == 1);
    setCabButtonState (cabButtons[cabB], irEnable && irChoice == 2);
    setCabButtonState (cabButtons[cabC], irEnable && irChoice == 3);
    setCabButtonState (cabButtons[cabFile], irEnable && irChoice == 4);
    // When irEnable is off this button alone is lit, whatever the choice.
    setCabButtonState (cabButtons[cabOff], !irEnable);

    // The picture is chosen from the same reading as the buttons, so the two always agree.
    const bool onAmpPage = currentPage == ampPage;
    const int shownPicture = cabinetPictureFor (irEnable, irChoice);
    if (onAmpPage)
        loadCabinetPicture (shownPicture);
    for (size_t i = 0; i < cabOverlays.size(); ++i)
        if (cabOverlays[i] != nullptr)
            cabOverlays[i]->setVisible (onAmpPage && (int) i == shownPicture);

    if (audioProcessor.parameters.getParameter ("gatebypass") != nullptr)
    {
        setSwitchImages (gateBypassSwitch, gateBypass);
        gateBypassSwitch.setToggleState (gateBypass, juce::dontSendNotification);
    }
    if (gateKnob != nullptr)
        gateKnob->setAlpha (gateBypass ? dimmedControlAlpha : 1.0f);

    if (audioProcessor.parameters.getParameter ("ampBank") != nullptr)
    {
        setSwitchImages (ampBankSwitch, ampBank);
        ampBankSwitch.setToggleState (ampBank, juce::dontSendNotification);
    }

    updatePageButtons();
}

void VORTELUXAudioProcessorEditor::updateTransposeButton()
{
    const bool on = isParameterOn ("transposeon");
    // The switch's toggle state is kept opposite to the parameter, so finding the two equal means
    // it has to be flipped: with the parameter on, the state becomes false.
    if (transposeSwitch.getToggleState() == on)
        transposeSwitch.setToggleState (!on, juce::dontSendNotification);
    if (transposeKnob != nullptr)
        transposeKnob->setAlpha (on ? 1.0f : dimmedControlAlpha);
}
