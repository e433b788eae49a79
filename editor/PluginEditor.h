#pragma once

#include "editor/EditorFonts.h"
#include "editor/board/BoardUnit.h"
#include "editor/board/ScaledPicture.h"
#include "editor/components/FaderLookAndFeel.h"
#include "editor/components/FilmStripImageComponent.h"
#include "editor/components/FilmStripLookAndFeel.h"
#include "editor/components/LedLamp.h"
#include "editor/components/MidiLearnControl.h"
#include "editor/components/PageButton.h"
#include "editor/components/PellanReadoutButton.h"
#include "editor/layout/LayoutElement.h"
#include "editor/presets/FactoryPreset.h"
#include "editor/presets/PresetList.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class VORTELUXAudioProcessor;
class PageSlideComponent;
class RackTunerComponent;
class TunerDimmerComponent;
class ModalOverlay;
class PictureDecoder;
struct SliderValueListenerImpl;

// The processor's editor: a fixed-ratio window drawn from embedded images and placed by the
// embedded layout file, with the pedal-board, amplifier and effects pages and the rack tuner.
class VORTELUXAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using FilmStripLookAndFeel = vortelux::FilmStripLookAndFeel;
    using FilmStripImageComponent = vortelux::FilmStripImageComponent;
    using LedLamp = vortelux::LedLamp;
    using PageButton = vortelux::PageButton;
    using FaderLookAndFeel = vortelux::FaderLookAndFeel;
    using Knob = MidiLearnControl<juce::Slider>;
    using Switch = MidiLearnControl<juce::ImageButton>;

    explicit VORTELUXAudioProcessorEditor (VORTELUXAudioProcessor&);
    ~VORTELUXAudioProcessorEditor() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // The pages, numbered as currentPage and "uiPage" hold them.
    enum Page
    {
        pedalPage,
        ampPage,
        fxPage
    };
    void setPage (int page);
    int getCurrentPage() const { return currentPage; }
    void toggleTuner();
    void toggleSectionBypass (int section);
    bool isSectionBypassed (int section) const;
    static const char* getSectionBypassParameterID (int section);

    // Parameter writes without a change gesture; unknown IDs are ignored.
    void setParameterValue (const char* parameterID, int plainValue);
    void setBoolParameter (const char* parameterID, bool value);

    // Design rectangle to editor pixels with the current scale and offsets.
    juce::Rectangle<int> toScreen (juce::Rectangle<int> designBounds) const;

    const LayoutElement* findLayoutElement (const juce::String& name) const;
    const LayoutElement* findLayoutElement (const juce::String& name, const juce::String& groupText) const;
    const LayoutElement* findLayoutElementContaining (const juce::String& text) const;
    const LayoutElement* findLayoutElementInGroup (const juce::String& groupText,
                                                   const juce::String& nameText) const;

    void showInfoOverlay();
    void showMidiOverview (juce::Component* anchor);

    // The value bubble: its text for a knob or fader, shown while one is dragged.
    void formatValueText (juce::Slider* slider);
    void showValueBubble (juce::Slider* slider);
    void hideValueBubble();

    // Makes a right click on the control open its MIDI-learn menu for the parameter.
    template <typename Control> void bindMidiControl (Control& control, const juce::String& parameterID)
    {
        juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
        control.onMidiLearnMenu = [editor, parameterID]
        {
            if (editor != nullptr)
                editor->showMidiMenu (parameterID);
        };
    }

    // Where menus, notices and links go: the screen, or a test that catches them.
    using MenuPresenter =
        std::function<void (juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)>;
    using NoticePresenter = std::function<void (juce::MessageBoxIconType, const juce::String& title,
                                                const juce::String& message)>;
    using LinkOpener = std::function<void (const juce::URL&)>;
    void presentMenu (juce::PopupMenu menu, juce::PopupMenu::Options options,
                      std::function<void (int)> onResult);
    void presentNotice (juce::MessageBoxIconType icon, const juce::String& title,
                        const juce::String& message);
    void openLink (const juce::URL& url);

    // The editor's own shared fonts for live texts.
    const EditorFonts& getFonts() const { return *fonts; }

    // Pixels per design unit at the current size; whether a MIDI learn waits for its message.
    float getDesignScale() const { return scale; }
    bool isMidiLearnPending() const;

private:
    friend struct EditorTestAccess;
    friend struct EditorPanelTestAccess;

    // Construction (in the order the constructor runs them).
    void createFactoryPresets();
    void loadLayout();
    void loadImages();
    void createControls();
    void createBoardControls();
    void initialiseMidiControls();
    void hideStandaloneOptionsButton();

    // The pictures the amplifier page does not show, decoded after the editor has shown: started by
    // the first paint, handed to the controls once decoded, or at once when a page, the tuner or
    // the information overlay needs them (the message thread then decodes what is left).
    void startLaterPictures();
    void applyLaterPicturesWhenDecoded();
    void applyLaterPictures();
    // The cabinet picture the cabinet parameters call for; loading one (decoded on the spot when
    // the background has not brought it yet) and giving it to its overlay.
    int shownCabinetPicture() const;
    static int cabinetPictureFor (bool irEnable, int irChoice);
    void loadCabinetPicture (int index);

    // Layout.
    void updateScale();
    void layoutControls();
    void placeFromLayout (juce::Component* component, const LayoutElement* element);
    void placeCabinetRow();

    // Pages, tuner and page buttons.
    void updatePageButtons();
    void updatePageVisibility();
    void updateTunerOverlay();
    void advancePageSlide();
    bool isTunerStackedOnTop() const;

    // Amp-page state.
    void updateToggleButtons();
    void updateTransposeButton();
    void updateMeters();
    void setCabButtonState (juce::ImageButton& button, bool on);
    void setSwitchImages (juce::ImageButton& button, bool on);
    void selectCabinet (int irChoice);
    void onImpulseResponseButtonClicked();
    float readParameter (const char* parameterID, float fallback) const;
    bool isParameterOn (const char* parameterID) const;
    // A parameter write inside a change gesture, snapped to the parameter's steps; null is ignored.
    void setParameterWithGesture (juce::RangedAudioParameter* parameter, float plainValue);

    // Control helpers.
    std::unique_ptr<Knob> makeKnob (juce::LookAndFeel* look, double minimum, double maximum);
    void attachKnob (std::unique_ptr<Knob>& knob,
                     std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                     const char* parameterID);
    // The three pictures at full opacity without overlay, scaled to the button; over and down fall
    // back to normal, and the button keeps no pictures when normal is missing.
    static void setButtonImages (juce::ImageButton& button, const juce::Image& normal,
                                 const juce::Image& over, const juce::Image& down,
                                 bool keepProportions = false);
    static std::unique_ptr<juce::Component> makePassiveImage (const juce::Image& image);
    FilmStripLookAndFeel* lookAndFeelForElement (const LayoutElement* element);

    // Pedal board: the slots, their routing parameters, the mouse on the pedal page and the menus.
    friend struct BoardTestAccess;
    void syncBoardFromParameters();
    void writeBoardToParameters();
    void setPedalInSlot (int slot, int pedal);
    void removePedalFromSlot (int slot);
    void showAddPedalMenu (int slot);
    void showPedalSlotMenu (int slot);
    juce::PopupMenu createAddPedalMenu (int slot) const;
    juce::PopupMenu createPedalSlotMenu (int slot) const;
    void addFreePedalItems (juce::PopupMenu& menu, const char* textWhenNone) const;
    void showBoardMenu (juce::PopupMenu menu, std::function<void (int)> onResult);
    void hitTestBoard (juce::Point<int> designPoint, int& slot, int& button) const;
    juce::Point<int> toDesignPoint (juce::Point<int> componentPoint) const;
    int findNearestSlot (int designX) const;
    int findSlotOfPedal (int pedal) const;
    juce::Rectangle<int> getSlotButtonBounds (int slot, int button) const;
    juce::Rectangle<int> getSlotFrameBounds (int slot) const;
    void repaintBoardArea();
    void setPedalOn (int pedal, bool on);
    void setBoardHover (int slot, int button);
    bool boardReactsToMouse() const;

    // Board controls: the units of the pedal and effects pages, their placement and their state.
    void updateBoardControls();
    void layoutBoard();
    void layoutBoardUnit (BoardUnit& unit);
    void setBoardUnitVisible (BoardUnit& unit, bool visible);
    void loadBoardImages();
    void applyBoardPictures();
    juce::LookAndFeel* boardKnobLookFor (int kind);
    void makeBoardKnob (BoardUnit& unit, const char* parameterID);
    void makeBoardFader (BoardUnit& unit, const char* parameterID);
    void makeBoardSlider (BoardUnit& unit, const char* parameterID, juce::Slider::SliderStyle style,
                          juce::LookAndFeel* look);
    void makeBoardSwitch (BoardUnit& unit, const char* parameterID);
    void makeFootswitch (BoardUnit& unit, const char* parameterID, int ledColour);
    // Brings one board switch (pedal or effect) in line with its parameter; shownState caches it.
    void updateFxSwitch (juce::ImageButton* button, int& shownState, const char* parameterID);
    void updateUnitLed (BoardUnit& unit);

    // Board painting.
    void paintBoard (juce::Graphics& g);
    void paintBoardPage (juce::Graphics& g);
    void paintPedals (juce::Graphics& g);
    void paintEmptySlot (juce::Graphics& g, int slot, bool dropTarget);
    void paintSlotButtons (juce::Graphics& g, int slot);
    void paintSlotOrderStrip (juce::Graphics& g);
    void paintContourPanel (juce::Graphics& g);
    void paintBoardShadows (juce::Graphics& g);
    void paintFxCaptions (juce::Graphics& g);
    void paintContourLabels (juce::Graphics& g);
    void paintUnitLabel (juce::Graphics& g, const BoardUnit& unit, float px, float py,
                         const juce::String& text, float size);
    static void paintControlShadow (juce::Graphics& g, const juce::Component* component, float spread,
                                    float offset);
    void drawBoardText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> designBox,
                        juce::Justification justification, juce::uint8 alpha);
    juce::Rectangle<int> getChamberTypeLabelBounds() const;
    juce::Rectangle<int> getEchoDivisionLabelBounds() const;
    int readChamberType() const;

    // Value bubble.
    void placeValueBubble (juce::Slider& slider);
    bool isEchoTimeKnob (const juce::Slider* slider) const;

    // MIDI learn: the per-control menu, the overview and the Mono/Stereo readouts.
    void showMidiMenu (const juce::String& parameterID);
    juce::PopupMenu buildMidiMenu (int targetIndex) const;
    void applyMidiMenuResult (int targetIndex, int result);
    juce::PopupMenu buildMidiOverview() const;
    void applyMidiOverviewResult (int result);
    void makeReadoutPair (PellanReadoutButton& mono, PellanReadoutButton& stereo, const char* parameterID,
                          const juce::String& monoTip, const juce::String& stereoTip);
    void updateReadoutButtons();
    void placeReadoutPair (PellanReadoutButton& first, PellanReadoutButton& second, const BoardUnit& unit);

    // Presets: the factory set, the preset folder and its files, the menu and stepping.
    void ensurePresetFolder();
    juce::Array<juce::File> listUserPresets() const;
    static bool comparePresetFiles (const juce::File& a, const juce::File& b);
    static std::vector<juce::String> getFactoryPresetMenuOrder (const FactoryPresetMap& presets);
    static std::vector<PresetListEntry> collectPresets (const FactoryPresetMap& presets,
                                                        const juce::Array<juce::File>& userFiles);
    static juce::String sanitisePresetName (const juce::String& text);
    void identifyStartupPreset();
    void updatePresetLabel();
    juce::PopupMenu buildPresetMenu() const;
    void onPresetOpenClicked();
    void handlePresetMenuResult (int itemID);
    void loadPreviousPreset();
    void loadNextPreset();
    void stepPreset (int direction);
    void loadPresetFile (const juce::File& file);
    void applyPresetState (const juce::ValueTree& state, const juce::String& name);
    void savePresetFile (const juce::String& name, const juce::File& file);

    // Preset dialogs drawn inside the window; the editor closes those still open when it goes.
    void onPresetSaveClicked();
    void onPresetRemoveClicked();
    void trackDialog (ModalOverlay* dialog);
    void closeOpenDialogs();
    void closeInfoOverlays();

    //==============================================================================
    juce::SharedResourcePointer<EditorFonts> fonts;
    std::unique_ptr<PictureDecoder> pictureDecoder;
    bool laterPicturesApplied = false;

    std::unique_ptr<juce::Label> valueBubble;
    std::unique_ptr<SliderValueListenerImpl> sliderValueListener;
    bool isClosing = false;
    VORTELUXAudioProcessor& audioProcessor;
    std::array<PellanReadoutButton, 4> readoutButtons;

    juce::OwnedArray<LayoutElement> layoutElements;
    float scale = 1.0f;
    int offsetX = 0, offsetY = 0;
    juce::Image ampBackground, scaledBackground;
    int scaledBackgroundPage = -1;
    int toggleStateWord = -1;

    // Pictures of the controls.
    struct ButtonImages
    {
        juce::Image normal, over, down;
    };
    juce::Image pedalKnobStrip, captureKnobStrip, ampKnobStrip;
    ButtonImages logoImages;
    juce::Image partnerLogoImage;
    juce::Image switchOnImage, switchOffImage;
    juce::Image cabButtonOnImage, cabButtonOffImage;
    juce::Image pageButtonOnImage, pageButtonOffImage;
    juce::Image meterStrip, captureLedStrip;
    enum PresetStripButton
    {
        presetOpen,
        presetPrevious,
        presetNext,
        presetSave,
        presetRemove,
        presetSettings,
        numPresetStripButtons
    };
    std::array<ButtonImages, numPresetStripButtons> presetStripImages;

    // Look-and-feels come before every control that uses them, so that they outlive them.
    FilmStripLookAndFeel pedalKnobLookAndFeel, captureKnobLookAndFeel, ampKnobLookAndFeel;
    FilmStripLookAndFeel boardKnobLookAndFeel, boardKnob128LookAndFeel;
    FaderLookAndFeel faderLookAndFeel;

    // The pedal strip along the top of every page.
    std::unique_ptr<Knob> inputKnob, gateKnob, outputKnob, transposeKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputAttachment, gateAttachment,
        outputAttachment, transposeAttachment;

    enum PageButtonIndex
    {
        pedalPageButton,
        ampPageButton,
        fxPageButton,
        tunerPageButton,
        numPageButtons
    };
    std::array<PageButton, numPageButtons> pageButtons;
    std::array<juce::ImageComponent, numPageButtons> pageLabels;

    juce::Image boardBackground;
    int currentPage = ampPage;

    // Pedal board pictures and view state.
    std::array<juce::Image, 7> pedalImages;
    juce::Image emptyBoardImage, pedalPageImage, fxPageImage;
    std::array<juce::Image, 2> footswitchImages;
    std::array<juce::Image, 8> ledImages; // off, then the seven colours
    int pressedPedal = -1;
    int hoverSlot = -1, hoverButton = -1;
    int pressedSlot = -1, pressedButton = -1;
    std::array<int, 4> boardSlots{0, -1, -1, -1};
    int pedalChainCache = -1;
    int dragX = 0, grabOffsetX = 0;
    bool isDraggingPedal = false;
    std::vector<BoardUnit> pedalUnits, fxUnits;
    int chamberTypeCache = -1, echoDivisionCache = -2;
    ScaledPicture scaledPagePicture;
    std::array<ScaledPicture, 7> scaledPedalImages;

    // The amplifier page.
    enum AmpKnobIndex
    {
        preKnob,
        ampProfileKnob,
        eqLowKnob,
        eqMidKnob,
        eqHighKnob,
        tightKnob,
        tameKnob,
        presenceKnob,
        depthKnob,
        numAmpKnobs
    };
    std::array<std::unique_ptr<Knob>, numAmpKnobs> ampKnobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numAmpKnobs>
        ampKnobAttachments;

    juce::ImageButton logoButton, partnerLogoButton;
    Switch ampBankSwitch;
    Switch gateBypassSwitch, transposeSwitch;

    enum CabinetButtonIndex
    {
        cabA,
        cabB,
        cabC,
        cabFile,
        cabOff,
        numCabinetButtons
    };
    std::array<juce::ImageButton, numCabinetButtons> cabButtons;
    std::unique_ptr<juce::FileChooser> irFileChooser;

    std::array<std::unique_ptr<FilmStripImageComponent>, 2> inputMeterDisplays, outputMeterDisplays;
    std::unique_ptr<FilmStripImageComponent> ampProfileDisplay;

    std::array<juce::Image, numCabinetButtons> cabCaptionImages;
    std::array<std::unique_ptr<juce::Component>, numCabinetButtons> cabCaptions;

    std::vector<juce::Label*> labels;

    std::array<std::unique_ptr<juce::ImageButton>, numPresetStripButtons> presetStripButtons;
    juce::Label presetLabel;

    juce::File presetFolder;
    juce::String currentPresetName;
    int currentPresetIndex = -1;
    FactoryPresetMap factoryPresets;
    std::vector<juce::Component::SafePointer<ModalOverlay>> openDialogs;

    std::unique_ptr<RackTunerComponent> rackTuner;
    std::unique_ptr<TunerDimmerComponent> tunerDimmer;
    std::unique_ptr<PageSlideComponent> pageSlide;
    bool tunerShown = false;
    double tunerAnimationStart = 0.0;
    bool tunerAnimating = false;

    enum CabinetPictureIndex
    {
        cabinetPictureA,
        cabinetPictureB,
        cabinetPictureC,
        cabinetPictureNone,
        numCabinetPictures
    };
    std::array<juce::Image, numCabinetPictures> cabOverlayImages;
    std::array<std::unique_ptr<juce::ImageComponent>, numCabinetPictures> cabOverlays;

    MenuPresenter menuPresenter;
    NoticePresenter noticePresenter;
    LinkOpener linkOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VORTELUXAudioProcessorEditor)
};
