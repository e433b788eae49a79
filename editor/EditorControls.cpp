// The controls of the editor outside the pedal board, and their actions.
#include "editor/PluginEditor.h"

#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"
#include "editor/StandaloneHost.h"
#include "editor/bubble/SliderValueListenerImpl.h"
#include "editor/components/PassiveImage.h"
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
// Opacities of the partner logo at rest, under the mouse and pressed. One picture serves all three
// states, so these numbers alone tell them apart.
constexpr float partnerLogoOpacity[3] = {0.8f, 1.0f, 0.5f};
const juce::Colour presetLabelColour (0xff808080);
constexpr int meterFrames = artwork_files::meterFrames;
constexpr int captureLedFrames = artwork_files::captureLedFrames;
constexpr const char* impulseResponsePatterns = "*.wav;*.aif;*.aiff;*.flac";
// cabinetPictureFor in the layout code compares with a literal 4 for the same choice, so both have
// to change together.
constexpr int userCabinetChoice = 4; // "irChoice" of the user's impulse-response file

constexpr const char* pageButtonIds[] = {"pagePedal", "pageAmp", "pageFx", "pageTuner"};
constexpr const char* pageLabelFiles[] = {
    artwork_files::pageTextPedal.fileName, artwork_files::pageTextAmp.fileName,
    artwork_files::pageTextFx.fileName, artwork_files::pageTextTuner.fileName};
// In the order of cabButtons: the first three stand for irChoice 1 to 3, the fourth for the user's
// file and the last for no cabinet.
constexpr const char* cabinetButtonIds[] = {"cabA", "cabB", "cabC", "cabFile", "cabOff"};
constexpr const char* presetStripIds[] = {"presetOpen", "presetPrevious", "presetNext",
                                          "presetSave", "presetRemove",   "settings"};

// A knob's parameter and the range it is created with. Once a SliderAttachment exists, the
// parameter's own range replaces minimum and maximum.
struct AmpKnobSpec
{
    const char* parameterID;
    double minimum, maximum;
};
// In the order of ampKnobs: createControls uses one index for both, so the table needs at least as
// many entries. layoutControls relies on the same order.
constexpr AmpKnobSpec ampKnobSpecs[] = {{"pre", 0, 1},    {"ampProfile", 1, 9}, {"eq_low", 0, 1},
                                        {"eq_mid", 0, 1}, {"eq_high", 0, 1},    {"tight", 0, 1},
                                        {"tame", 0, 1},   {"presence", 0, 1},   {"depth", 0, 1}};
} // namespace

// Makes a rotary knob and adds it to the editor; the caller keeps ownership. sliderValueListener
// must already exist, which is why createControls builds it before the first knob.
std::unique_ptr<VORTELUXAudioProcessorEditor::Knob>
VORTELUXAudioProcessorEditor::makeKnob (juce::LookAndFeel* look, double minimum, double maximum)
{
    auto knob = std::make_unique<Knob>();
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob->setRange (minimum, maximum, 0.0);
    if (look != nullptr)
        knob->setLookAndFeel (look);
    knob->addListener (sliderValueListener.get());
    addAndMakeVisible (*knob);
    return knob;
}

// Names the knob after its parameter and ties the two together. When the parameter does not exist,
// the knob still gets its ID and keeps the range from makeKnob. The attachment refers to the knob,
// so it has to be destroyed first.
void VORTELUXAudioProcessorEditor::attachKnob (
    std::unique_ptr<Knob>& knob,
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
    const char* parameterID)
{
    if (knob == nullptr)
        return;
    knob->setComponentID (parameterID);
    if (audioProcessor.parameters.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            audioProcessor.parameters, parameterID, *knob);
}

// A missing over or down picture is replaced by the normal one. Without a normal picture there is
// nothing to fall back on, and the button is left as it was.
void VORTELUXAudioProcessorEditor::setButtonImages (juce::ImageButton& button, const juce::Image& normal,
                                                    const juce::Image& over, const juce::Image& down,
                                                    bool keepProportions)
{
    if (!normal.isValid())
        return;
    const auto& overImage = over.isValid() ? over : normal;
    const auto& downImage = down.isValid() ? down : normal;
    button.setImages (false, true, keepProportions, normal, 1.0f, juce::Colours::transparentBlack, overImage,
                      1.0f, juce::Colours::transparentBlack, downImage, 1.0f,
                      juce::Colours::transparentBlack);
}

std::unique_ptr<juce::Component> VORTELUXAudioProcessorEditor::makePassiveImage (const juce::Image& image)
{
    return vortelux::createPassiveImage (image);
}

// Chooses by the knob strip named in the element's group, ignoring case. A group that names
// neither gets the amplifier look; a missing element gives null, which makeKnob accepts.
VORTELUXAudioProcessorEditor::FilmStripLookAndFeel*
VORTELUXAudioProcessorEditor::lookAndFeelForElement (const LayoutElement* element)
{
    if (element == nullptr)
        return nullptr;
    if (element->group.containsIgnoreCase ("knob01_129"))
        return &ampKnobLookAndFeel;
    if (element->group.containsIgnoreCase ("knob03_129"))
        return &captureKnobLookAndFeel;
    return &ampKnobLookAndFeel;
}

// Builds the child controls in one pass. loadLayout and loadImages have to run first, because the
// steps look up layout elements and hand over loaded pictures. The order also sets the stacking: a
// child added later is drawn over earlier ones. Positions are left to layoutControls.
void VORTELUXAudioProcessorEditor::createControls()
{
    // 1. Cabinet pictures, behind everything.
    for (size_t i = 0; i < cabOverlays.size(); ++i)
    {
        auto overlay = std::make_unique<juce::ImageComponent>();
        if (cabOverlayImages[i].isValid())
            overlay->setImage (cabOverlayImages[i], juce::RectanglePlacement::stretchToFit);
        overlay->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*overlay);
        // Sends the picture beneath everything added so far, so the first cabinet picture ends up
        // above the others and the last at the very back.
        overlay->toBack();
        cabOverlays[i] = std::move (overlay);
    }

    // 2. The value bubble and its listener.
    valueBubble = std::make_unique<juce::Label>();
    valueBubble->setColour (juce::Label::backgroundColourId, juce::Colour (0xcc000000));
    valueBubble->setColour (juce::Label::textColourId, juce::Colours::white);
    valueBubble->setJustificationType (juce::Justification::centred);
    valueBubble->setFont (fonts->plain (14.0f));
    valueBubble->setInterceptsMouseClicks (false, false);
    addChildComponent (*valueBubble);
    sliderValueListener = std::make_unique<SliderValueListenerImpl> (this);

    // 3. The pedal strip.
    auto* pedalLook = pedalKnobStrip.isValid() ? &pedalKnobLookAndFeel : nullptr;
    inputKnob = makeKnob (pedalLook, 0.0, 1.0);
    gateKnob = makeKnob (pedalLook, 0.0, 1.0);
    outputKnob = makeKnob (pedalLook, 0.0, 1.0);
    attachKnob (inputKnob, inputAttachment, "input");
    attachKnob (gateKnob, gateAttachment, "gate");
    attachKnob (outputKnob, outputAttachment, "output");
    transposeKnob = makeKnob (pedalLook, 0.0, 1.0);
    attachKnob (transposeKnob, transposeAttachment, "transpose");
    // Resets to 0 on a double click, or on a single click with Alt held. This has to follow
    // attachKnob, because the attachment sets the double-click value to the parameter's default.
    transposeKnob->setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);

    // 4. The amplifier knobs.
    auto* ampInputLook = lookAndFeelForElement (findLayoutElement ("in", "amp knobs"));
    for (size_t i = 0; i < ampKnobs.size(); ++i)
    {
        const auto& spec = ampKnobSpecs[i];
        juce::LookAndFeel* look = i <= ampProfileKnob ? ampInputLook : &ampKnobLookAndFeel;
        ampKnobs[i] = makeKnob (look, spec.minimum, spec.maximum);
        attachKnob (ampKnobs[i], ampKnobAttachments[i], spec.parameterID);
    }

    // 5. Logo buttons.
    addAndMakeVisible (logoButton);
    logoButton.setComponentID ("logo");
    logoButton.setClickingTogglesState (false);
    // An opaque overlay colour makes ImageButton paint the picture as a flat white shape, using
    // its transparency and not its colours. setButtonImages passes transparent overlays, so it
    // would not give this result.
    logoButton.setImages (false, true, true, logoImages.normal, 1.0f, juce::Colours::white, logoImages.over,
                          1.0f, juce::Colours::white, logoImages.down, 1.0f, juce::Colours::white);
    logoButton.onClick = [this] { showInfoOverlay(); };

    addAndMakeVisible (partnerLogoButton);
    partnerLogoButton.setComponentID ("partnerLogo");
    partnerLogoButton.setClickingTogglesState (false);
    partnerLogoButton.setImages (false, true, true, partnerLogoImage, partnerLogoOpacity[0],
                                 juce::Colours::transparentBlack, partnerLogoImage, partnerLogoOpacity[1],
                                 juce::Colours::transparentBlack, partnerLogoImage, partnerLogoOpacity[2],
                                 juce::Colours::transparentBlack);
    partnerLogoButton.onClick = [this] { showInfoOverlay(); };

    // 6. The amp bank, gate bypass and transpose switches.
    addAndMakeVisible (ampBankSwitch);
    ampBankSwitch.setComponentID ("ampBank");
    ampBankSwitch.setClickingTogglesState (true);
    // ImageButton draws its down picture while it is toggled on, so passing the on picture as down
    // makes the switch show its state.
    setButtonImages (ampBankSwitch, switchOffImage, switchOffImage, switchOnImage);
    ampBankSwitch.setToggleState (isParameterOn ("ampBank"), juce::dontSendNotification);
    ampBankSwitch.onClick = [this] { setBoolParameter ("ampBank", ampBankSwitch.getToggleState()); };

    for (auto* toggle : {&gateBypassSwitch, &transposeSwitch})
    {
        addAndMakeVisible (*toggle);
        toggle->setClickingTogglesState (true);
        setButtonImages (*toggle, switchOffImage, switchOffImage, switchOnImage);
    }
    gateBypassSwitch.setComponentID ("gatebypass");
    transposeSwitch.setComponentID ("transposeon");
    // A click flips the toggle state before onClick runs. With the transpose on, the switch is
    // untoggled; the click makes it toggled, and the negation writes false, turning the transpose
    // off.
    transposeSwitch.onClick = [this]
    {
        // The switch shows the bypass sense: toggled while the transpose is off.
        setBoolParameter ("transposeon", !transposeSwitch.getToggleState());
        updateTransposeButton();
    };
    updateTransposeButton();
    gateBypassSwitch.onClick = [this]
    {
        setBoolParameter ("gatebypass", gateBypassSwitch.getToggleState());
        toggleStateWord = -1;
        updateToggleButtons();
    };

    // 7. Cabinet buttons.
    for (size_t i = 0; i < cabButtons.size(); ++i)
    {
        auto& button = cabButtons[i];
        addAndMakeVisible (button);
        button.setComponentID (cabinetButtonIds[i]);
        setButtonImages (button, cabButtonOffImage, cabButtonOnImage, cabButtonOnImage);
    }
    // Choices count from 1 and buttons from 0, so choice 3 belongs to cabButtons[2]. The choice is
    // captured by value, since the handlers run after the loop has ended.
    for (int choice = 1; choice <= 3; ++choice)
        cabButtons[(size_t)(choice - 1)].onClick = [this, choice]
        {
            selectCabinet (choice);
            updateToggleButtons();
        };
    cabButtons[cabFile].onClick = [this] { onImpulseResponseButtonClicked(); };
    // Clears irenable and leaves irChoice alone. If the user's file was the choice, the file
    // button then counts as inactive, and a click on it brings the loaded file back without
    // opening a chooser.
    cabButtons[cabOff].onClick = [this]
    {
        setBoolParameter ("irenable", false);
        updateToggleButtons();
    };

    // 8. Page buttons.
    for (size_t i = 0; i < pageButtons.size(); ++i)
    {
        auto& button = pageButtons[i];
        addAndMakeVisible (button);
        button.setComponentID (pageButtonIds[i]);
        if (pageButtonOffImage.isValid())
            setButtonImages (button, pageButtonOffImage, pageButtonOffImage,
                             pageButtonOnImage.isValid() ? pageButtonOnImage : pageButtonOffImage);
    }
    for (const int page : {pedalPage, ampPage, fxPage})
    {
        pageButtons[(size_t)page].onClick = [this, page] { setPage (page); };
        pageButtons[(size_t)page].onPopupClick = [this, page] { toggleSectionBypass (page); };
    }
    pageButtons[tunerPageButton].onClick = [this] { toggleTuner(); };

    // 9. Page labels.
    for (size_t i = 0; i < pageLabels.size(); ++i)
    {
        auto& label = pageLabels[i];
        const auto image = embedded_files::image (pageLabelFiles[i]);
        if (image.isValid())
            label.setImage (image, juce::RectanglePlacement::centred);
        label.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    // 10. The tuner and its dimmer.
    tunerDimmer = std::make_unique<TunerDimmerComponent>();
    tunerDimmer->setName ("Tuner background dimmer");
    tunerDimmer->setInterceptsMouseClicks (false, false);
    // Added before the rack tuner, so that the tuner is drawn above the dimming. It takes no mouse
    // clicks, so controls beneath it stay usable.
    addAndMakeVisible (*tunerDimmer);
    // Its panel picture comes with the other later pictures (applyLaterPictures).
    rackTuner = std::make_unique<RackTunerComponent> (audioProcessor, juce::Image());
    addAndMakeVisible (*rackTuner);
    updateTunerOverlay();

    // 11. and 12. Meters and the capture indicator.
    for (auto* displays : {&inputMeterDisplays, &outputMeterDisplays})
        for (auto& display : *displays)
        {
            // Index 0 is the left channel and index 1 the right, as layoutControls places them. A
            // display is made even without its strip picture, so no entry stays null.
            display = std::make_unique<FilmStripImageComponent>();
            if (meterStrip.isValid())
                display->setFilmStrip (meterStrip, meterFrames);
            display->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*display);
        }
    ampProfileDisplay = std::make_unique<FilmStripImageComponent>();
    if (captureLedStrip.isValid())
        ampProfileDisplay->setFilmStrip (captureLedStrip, captureLedFrames);
    addAndMakeVisible (*ampProfileDisplay);
    ampProfileDisplay->setInterceptsMouseClicks (false, false);

    // 13. The preset strip.
    for (size_t i = 0; i < presetStripButtons.size(); ++i)
    {
        auto button = std::make_unique<juce::ImageButton>();
        button->setComponentID (presetStripIds[i]);
        addAndMakeVisible (*button);
        const auto& images = presetStripImages[i];
        setButtonImages (*button, images.normal, images.over, images.down);
        presetStripButtons[i] = std::move (button);
    }
    presetStripButtons[presetOpen]->onClick = [this] { onPresetOpenClicked(); };
    presetStripButtons[presetPrevious]->onClick = [this] { loadPreviousPreset(); };
    presetStripButtons[presetNext]->onClick = [this] { loadNextPreset(); };
    presetStripButtons[presetSave]->onClick = [this] { onPresetSaveClicked(); };
    presetStripButtons[presetRemove]->onClick = [this] { onPresetRemoveClicked(); };
    presetStripButtons[presetSettings]->onClick = [] { standalone_host::showAudioSettings(); };
    // Hidden where no standalone host is available, but still created, so that no entry of
    // presetStripButtons is null.
    presetStripButtons[presetSettings]->setVisible (standalone_host::isAvailable());

    // 14. The preset label.
    presetLabel.setJustificationType (juce::Justification::centredRight);
    presetLabel.setColour (juce::Label::textColourId, presetLabelColour);
    presetLabel.setComponentID ("presetLabel");
    addAndMakeVisible (presetLabel);

    // 15. The capture selector shows the current capture.
    if (auto& selector = ampKnobs[ampProfileKnob])
        selector->setValue (readParameter ("ampProfile", 1.0f), juce::dontSendNotification);

    // 16. Cabinet captions.
    for (size_t i = 0; i < cabCaptions.size(); ++i)
    {
        cabCaptions[i] = makePassiveImage (cabCaptionImages[i]);
        addAndMakeVisible (*cabCaptions[i]);
    }

    // 17. The gate switch shows the gate's state.
    gateBypassSwitch.setToggleState (isParameterOn ("gatebypass"), juce::dontSendNotification);
    updateToggleButtons();

    // 18. The current preset.
    ensurePresetFolder();
    identifyStartupPreset();
    updatePresetLabel();
}

// Writes the choice before the enable, so that a cabinet switched on from off starts with the new
// choice and not the one left from before. Callers refresh the buttons themselves with
// updateToggleButtons.
void VORTELUXAudioProcessorEditor::selectCabinet (int irChoice)
{
    setParameterValue ("irChoice", irChoice);
    setBoolParameter ("irenable", true);
}

// A file that is loaded but not in use is switched on at once. When none is loaded, or the loaded
// one is already in use, a file chooser opens, so a second click lets the user replace the file.
void VORTELUXAudioProcessorEditor::onImpulseResponseButtonClicked()
{
    // The parameter is read as a float, so it is rounded; a plain cast would turn 3.9999 into 3.
    const int choice = (int)std::round (readParameter ("irChoice", 1.0f));
    const bool active = isParameterOn ("irenable") && choice == userCabinetChoice;

    if (audioProcessor.customCabinet.load() != nullptr && !active)
    {
        selectCabinet (userCabinetChoice);
        updateToggleButtons();
        return;
    }

    // juce::File expects an absolute path, so an empty or relative one gives an empty File, which
    // leaves the starting folder to the chooser.
    const auto currentPath = audioProcessor.getCustomIrPath();
    const auto startFolder = juce::File::isAbsolutePath (currentPath) ? juce::File (currentPath).getParentDirectory()
                                                                       : juce::File();
    // Kept in a member because launchAsync returns at once, and the chooser has to live until its
    // callback has run.
    irFileChooser =
        std::make_unique<juce::FileChooser> ("Load impulse response", startFolder, impulseResponsePatterns);

    // The editor can be closed while the chooser is open; the safe pointer then turns null and the
    // callback leaves without touching the editor.
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> safeThis (this);
    irFileChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [safeThis] (const juce::FileChooser& chooser)
        {
            if (safeThis == nullptr)
                return;
            const auto file = chooser.getResult();
            // Cancelling gives an empty File, which does not exist as a file. In that case, and
            // when loading fails, the cabinet parameters stay as they were.
            if (file.existsAsFile() && safeThis->audioProcessor.loadCustomImpulseResponse (file))
                safeThis->selectCabinet (userCabinetChoice);
            safeThis->updateToggleButtons();
        });
}
