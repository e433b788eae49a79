// Layout file, images, scaling and the placement of every control.
#include "editor/PluginEditor.h"

#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"
#include "editor/PictureDecoder.h"
#include "editor/layout/DesignSpace.h"
#include "editor/layout/LayoutFile.h"
#include "editor/pages/PageSlideComponent.h"
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "engine/cabinets/CabinetChoice.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr const char* layoutFileName = "VORTELUX_GUI.json";
// In design units. updateScale multiplies it by the scale, so at a scale of 0.5 the texts are 15
// pixels high.
constexpr float labelFontHeight = 30.0f;
// Design y at which the area of the dimmer and the page slide begins. The default page buttons end
// at 13 + 148 = 161, above it, so they stay uncovered.
constexpr int tunerTopDesignY = 200;

const juce::Rectangle<int> defaultPageButtonBoxes[] = {
    {649, 13, 148, 148}, {834, 13, 148, 148}, {1019, 13, 148, 148}, {1204, 13, 148, 148}};
constexpr const char* pageButtonElementNames[] = {"PAGEPEDAL", "PAGEAMP", "PAGEFX", "PAGETUNER"};
const juce::Point<int> defaultPageLabelSize{60, 14};

const juce::Rectangle<int> rackTunerRestBox{100, 520, 1800, 180};

juce::Image loadArtwork (const artwork_files::Entry& entry)
{
    return embedded_files::image (entry.fileName);
}

// In the order of the editor's cabinet pictures.
const artwork_files::Entry* const cabinetPictureFiles[] = { &artwork_files::cabinetPictureA,
                                                            &artwork_files::cabinetPictureB,
                                                            &artwork_files::cabinetPictureC,
                                                            &artwork_files::cabinetPictureNone };

// The pictures the amplifier page, where every editor opens, does not show: those of the board
// pages, the rack tuner's panel, the information overlay's background and the cabinet pictures
// other than the one shown.
bool isShownLater (const char* fileName, int shownCabinetPicture)
{
    namespace af = artwork_files;
    const auto is = [fileName] (const af::Entry& entry)
    { return std::strcmp (entry.fileName, fileName) == 0; };
    for (const auto& entry : af::boardPictures)
        if (is (entry))
            return true;
    for (const auto* entry : { &af::boardBackground, &af::rackTunerPanel, &af::infoBackground })
        if (is (*entry))
            return true;
    // The cabinet picture that will be on screen is excepted, so it is decoded before the editor
    // shows.
    for (int i = 0; i < (int) std::size (cabinetPictureFiles); ++i)
        if (i != shownCabinetPicture && is (*cabinetPictureFiles[i]))
            return true;
    return false;
}
} // namespace

// Fills layoutElements, which the findLayoutElement variants search. It has to run before
// loadImages, which loads the background when the layout has an element for it.
void VORTELUXAudioProcessorEditor::loadLayout()
{
    int size = 0;
    const auto* data = embedded_files::find (layoutFileName, size);
    layout_file::parse (data, (size_t)size, layoutElements);
}

void VORTELUXAudioProcessorEditor::loadImages()
{
    namespace af = artwork_files;

    // The amplifier page's pictures side by side before the editor shows; the others are decoded in
    // the background once it has shown (applyLaterPictures hands them to the controls).
    std::vector<const char*> allPictures, firstPictures;
    for (const auto& entry : af::all)
        allPictures.push_back (entry.fileName);
    for (const auto& entry : af::boardPictures)
        allPictures.push_back (entry.fileName);
    // Read from the cabinet parameters, so an editor opened with cabinet B decodes that picture
    // first and leaves the other three for later.
    const int shownCabinet = shownCabinetPicture();
    std::copy_if (allPictures.begin(), allPictures.end(), std::back_inserter (firstPictures),
                  [shownCabinet] (const char* fileName) { return ! isShownLater (fileName, shownCabinet); });
    pictureDecoder = std::make_unique<PictureDecoder> (allPictures);
    pictureDecoder->decodeNow (firstPictures);

    loadCabinetPicture (shownCabinet);

    if (findLayoutElement ("background") != nullptr)
        ampBackground = loadArtwork (af::ampBackground);

    pedalKnobStrip = loadArtwork (af::pedalStripKnob);
    captureKnobStrip = loadArtwork (af::captureKnob);
    ampKnobStrip = loadArtwork (af::ampKnob);

    logoImages = {loadArtwork (af::logoNormal), loadArtwork (af::logoOver), loadArtwork (af::logoDown)};
    partnerLogoImage = loadArtwork (af::partnerLogo);
    switchOnImage = loadArtwork (af::switchOn);
    switchOffImage = loadArtwork (af::switchOff);
    cabButtonOnImage = loadArtwork (af::cabinetButtonOn);
    cabButtonOffImage = loadArtwork (af::cabinetButtonOff);
    pageButtonOnImage = loadArtwork (af::pageButtonOn);
    pageButtonOffImage = loadArtwork (af::pageButtonOff);
    meterStrip = loadArtwork (af::meterStrip);
    captureLedStrip = loadArtwork (af::captureLedStrip);

    // Each entry points at a row of three files: normal, over and down. The order must match
    // presetStripIds, used by createControls, and presetElements in layoutControls, because all
    // three tables are read with the same index.
    const af::Entry* stripFiles[numPresetStripButtons] = {af::presetOpen, af::presetPrevious, af::presetNext,
                                                          af::presetSave, af::presetRemove,   af::settings};
    for (size_t i = 0; i < presetStripImages.size(); ++i)
        presetStripImages[i] = {loadArtwork (stripFiles[i][0]), loadArtwork (stripFiles[i][1]),
                                loadArtwork (stripFiles[i][2])};

    cabCaptionImages = {loadArtwork (af::captionCabinetA), loadArtwork (af::captionCabinetB),
                        loadArtwork (af::captionCabinetC), loadArtwork (af::captionCabinetFile),
                        loadArtwork (af::captionCabinetOff)};

    const std::pair<FilmStripLookAndFeel*, const juce::Image*> knobLooks[] = {
        {&pedalKnobLookAndFeel, &pedalKnobStrip},
        {&captureKnobLookAndFeel, &captureKnobStrip},
        {&ampKnobLookAndFeel, &ampKnobStrip},
    };
    // A strip that could not be loaded leaves its look without one. All three share knobFrames, so
    // a replacement strip needs the same number of frames as the others.
    for (const auto& [look, strip] : knobLooks)
        if (strip->isValid())
            look->setFilmStrip (*strip, af::knobFrames);
}

void VORTELUXAudioProcessorEditor::startLaterPictures()
{
    if (pictureDecoder != nullptr && ! laterPicturesApplied)
        pictureDecoder->decodeRestInBackground();
}

// Returns without applying anything while decoding goes on, so it can be called repeatedly; the
// first call after the decoder has finished applies the pictures.
void VORTELUXAudioProcessorEditor::applyLaterPicturesWhenDecoded()
{
    if (! laterPicturesApplied && pictureDecoder != nullptr && pictureDecoder->isFinished())
        applyLaterPictures();
}

// Hands the postponed pictures to the controls, once per editor. A direct call does not check
// isFinished but has the decoder finish before the pictures are fetched.
void VORTELUXAudioProcessorEditor::applyLaterPictures()
{
    if (laterPicturesApplied)
        return;
    laterPicturesApplied = true;
    if (pictureDecoder != nullptr)
        pictureDecoder->finish();

    for (int i = 0; i < numCabinetPictures; ++i)
        loadCabinetPicture (i);
    if (findLayoutElement ("background") != nullptr)
        boardBackground = loadArtwork (artwork_files::boardBackground);
    loadBoardImages();
    applyBoardPictures();
    if (rackTuner != nullptr)
        rackTuner->setPanelPicture (loadArtwork (artwork_files::rackTunerPanel));
}

int VORTELUXAudioProcessorEditor::shownCabinetPicture() const
{
    return cabinetPictureFor (isParameterOn ("irenable"), cabinetChoiceFor (readParameter ("irChoice", 1.0f)));
}

// Maps the cabinet parameters to a picture index. Off and the user's file both give the picture
// without a cabinet; otherwise choice 2 gives cabinetPictureA + 2 - 1, the one after A. The result
// is used as an index without a check, so an enabled irChoice has to lie between 1 and 4.
int VORTELUXAudioProcessorEditor::cabinetPictureFor (bool irEnable, int irChoice)
{
    if (! irEnable || irChoice == 4)
        return cabinetPictureNone;
    return cabinetPictureA + irChoice - 1;
}

// Works before and after the controls exist. While an overlay is still null the image is just
// stored, and createControls picks it up; for pictures that arrive afterwards, the overlay is
// filled here. A picture already loaded is left alone.
void VORTELUXAudioProcessorEditor::loadCabinetPicture (int index)
{
    auto& image = cabOverlayImages[(size_t) index];
    if (image.isValid())
        return;
    image = loadArtwork (*cabinetPictureFiles[index]);
    auto& overlay = cabOverlays[(size_t) index];
    if (overlay != nullptr && image.isValid())
        overlay->setImage (image, juce::RectanglePlacement::stretchToFit);
}

const LayoutElement* VORTELUXAudioProcessorEditor::findLayoutElement (const juce::String& name) const
{
    return layout_file::find (layoutElements, name);
}

// The group text tells apart elements with the same name, such as "in", which is looked up among
// both the pedal knobs and the amp knobs.
const LayoutElement* VORTELUXAudioProcessorEditor::findLayoutElement (const juce::String& name,
                                                                      const juce::String& groupText) const
{
    return layout_file::find (layoutElements, name, groupText);
}

const LayoutElement*
VORTELUXAudioProcessorEditor::findLayoutElementContaining (const juce::String& text) const
{
    return layout_file::findContaining (layoutElements, text);
}

const LayoutElement*
VORTELUXAudioProcessorEditor::findLayoutElementInGroup (const juce::String& groupText,
                                                        const juce::String& nameText) const
{
    return layout_file::findInGroup (layoutElements, groupText, nameText);
}

juce::Rectangle<int> VORTELUXAudioProcessorEditor::toScreen (juce::Rectangle<int> designBounds) const
{
    return design_space::toPixels (designBounds, {scale, offsetX, offsetY});
}

// Accepts null for either argument. A control without a layout element keeps its bounds, which are
// empty if nothing has placed it yet; placeCabinetRow tests for that.
void VORTELUXAudioProcessorEditor::placeFromLayout (juce::Component* component, const LayoutElement* element)
{
    if (component != nullptr && element != nullptr)
        component->setBounds (toScreen (element->getBounds()));
}

void VORTELUXAudioProcessorEditor::resized()
{
    updateScale();
    layoutControls();
}

void VORTELUXAudioProcessorEditor::updateScale()
{
    const auto transform = design_space::forSize (getWidth(), getHeight());
    scale = transform.scale;
    offsetX = transform.offsetX;
    offsetY = transform.offsetY;

    for (auto* label : labels)
        if (label != nullptr)
            label->setFont (fonts->plain (labelFontHeight * scale));
    presetLabel.setFont (fonts->plain (labelFontHeight * scale));
}

// Turns design boxes into bounds with the scale and offsets from updateScale, which therefore runs
// first in resized. Controls not yet created and elements absent from the layout are passed over
// by placeFromLayout.
void VORTELUXAudioProcessorEditor::layoutControls()
{
    const char* cabinetPictureElements[] = {"cab_a", "cab_b", "cab_c", "no_cab"};
    for (size_t i = 0; i < cabOverlays.size(); ++i)
        placeFromLayout (cabOverlays[i].get(), findLayoutElement (cabinetPictureElements[i]));

    placeFromLayout (inputKnob.get(), findLayoutElement ("in", "pedal knobs"));
    placeFromLayout (gateKnob.get(), findLayoutElement ("gate", "pedal knobs"));
    placeFromLayout (transposeKnob.get(), findLayoutElement ("transpose"));
    placeFromLayout (outputKnob.get(), findLayoutElement ("out", "pedal knobs"));

    placeFromLayout (ampKnobs[preKnob].get(), findLayoutElement ("in", "amp knobs"));
    // Names for the knobs from ampProfileKnob on, in the order of ampKnobSpecs; "depth" at index 7
    // goes to ampKnobs[ampProfileKnob + 7].
    const char* ampKnobElements[] = {"ampSelect", "low", "mid", "high", "tight", "tame", "presence", "depth"};
    for (size_t i = 0; i < std::size (ampKnobElements); ++i)
        placeFromLayout (ampKnobs[ampProfileKnob + i].get(), findLayoutElement (ampKnobElements[i]));

    placeFromLayout (&logoButton, findLayoutElement ("logo"));
    placeFromLayout (&partnerLogoButton, findLayoutElement ("quill harbor logo"));
    placeFromLayout (&gateBypassSwitch, findLayoutElement ("gate bypass"));
    placeFromLayout (&transposeSwitch, findLayoutElement ("transpose bypass"));
    placeFromLayout (&ampBankSwitch, findLayoutElement ("amp bank switch"));

    for (auto& unit : pedalUnits)
        layoutBoardUnit (unit);
    for (auto& unit : fxUnits)
        layoutBoardUnit (unit);
    // Readouts 0 and 1 belong to the first effects unit, 2 and 3 to the second. With fewer than
    // two units none of the four is placed here.
    if (fxUnits.size() >= 2)
    {
        placeReadoutPair (readoutButtons[0], readoutButtons[1], fxUnits[0]);
        placeReadoutPair (readoutButtons[2], readoutButtons[3], fxUnits[1]);
    }

    // Page buttons: all four from the layout, or all four at their default boxes.
    std::array<juce::Rectangle<int>, numPageButtons> pageBoxes;
    // One missing element sends all four buttons to the default boxes, since a mixed row could
    // overlap or be spaced unevenly.
    bool allFound = true;
    for (size_t i = 0; i < pageBoxes.size(); ++i)
    {
        const auto* element = findLayoutElement (pageButtonElementNames[i]);
        allFound = allFound && element != nullptr;
        if (element != nullptr)
            pageBoxes[i] = element->getBounds();
    }
    for (size_t i = 0; i < pageBoxes.size(); ++i)
    {
        const auto box = allFound ? pageBoxes[i] : defaultPageButtonBoxes[i];
        pageButtons[i].setBounds (toScreen (box));

        const auto& labelImage = pageLabels[i].getImage();
        const auto labelSize = labelImage.isValid()
                                   ? juce::Point<int> (labelImage.getWidth(), labelImage.getHeight())
                                   : defaultPageLabelSize;
        // Centres the label on its button in design units, before scaling. For the first default
        // box and the default label size, x is 649 + 74 - 30 = 693 and y is 13 + 74 - 7 = 80.
        pageLabels[i].setBounds (
            toScreen ({box.getX() + box.getWidth() / 2 - labelSize.x / 2,
                       box.getY() + box.getHeight() / 2 - labelSize.y / 2, labelSize.x, labelSize.y}));
    }

    // The null entry is the file button, whose place placeCabinetRow works out from its
    // neighbours. The same holds for its caption further down.
    const char* cabinetButtonElements[] = {"CABA", "CABB", "CABC", nullptr, "CABOFF"};
    for (size_t i = 0; i < cabButtons.size(); ++i)
        if (cabinetButtonElements[i] != nullptr)
            placeFromLayout (&cabButtons[i], findLayoutElement (cabinetButtonElements[i]));

    if (rackTuner != nullptr)
        rackTuner->setBounds (toScreen (rackTunerRestBox));

    const int dimmerY = design_space::lengthToPixels ((float)tunerTopDesignY, scale) + offsetY;
    // A window that ends above dimmerY, say 100 pixels high with dimmerY at 120, gets height 0 and
    // not -20.
    const juce::Rectangle<int> pageArea (0, dimmerY, getWidth(), std::max (0, getHeight() - dimmerY));
    if (tunerDimmer != nullptr)
        tunerDimmer->setBounds (pageArea);
    if (pageSlide != nullptr)
    {
        // A slide still on screen is brought to its end before its area changes, so that it does
        // not go on with the old size.
        if (pageSlide->isVisible())
            pageSlide->finish();
        pageSlide->setBounds (pageArea);
    }

    updateTunerOverlay();

    const char* meterNames[] = {"meter in left", "meter in right", "meter out left", "meter out right"};
    placeFromLayout (inputMeterDisplays[0].get(), findLayoutElementInGroup ("meters", meterNames[0]));
    placeFromLayout (inputMeterDisplays[1].get(), findLayoutElementInGroup ("meters", meterNames[1]));
    placeFromLayout (outputMeterDisplays[0].get(), findLayoutElementInGroup ("meters", meterNames[2]));
    placeFromLayout (outputMeterDisplays[1].get(), findLayoutElementInGroup ("meters", meterNames[3]));

    placeFromLayout (ampProfileDisplay.get(), findLayoutElement ("led9"));

    const char* captionElements[] = {"CAB A", "CAB B", "CAB C", nullptr, "CAB OFF"};
    for (size_t i = 0; i < cabCaptions.size(); ++i)
        if (captionElements[i] != nullptr)
        {
            const auto* element = findLayoutElement (captionElements[i]);
            if (element == nullptr)
                element = findLayoutElementContaining (captionElements[i]);
            placeFromLayout (cabCaptions[i].get(), element);
        }

    placeCabinetRow();

    const char* presetElements[numPresetStripButtons] = {"open", "left",   "right",
                                                         "save", "remove", "settings"};
    for (size_t i = 0; i < presetStripButtons.size(); ++i)
        placeFromLayout (presetStripButtons[i].get(), findLayoutElement (presetElements[i]));
    placeFromLayout (&presetLabel, findLayoutElement ("preset label box"));
    for (auto& button : presetStripButtons)
        if (button != nullptr)
            button->repaint();
}

// Spreads the cabinet buttons evenly and centres the captions on them. It reads the bounds of CAB
// A, CAB OFF and the captions and then overrides them, so layoutControls has to place those first.
void VORTELUXAudioProcessorEditor::placeCabinetRow()
{
    // first and last are copies, so they keep the layout's positions while the buttons are moved
    // below.
    const auto first = cabButtons[cabA].getBounds();
    const auto last = cabButtons[cabOff].getBounds();
    if (first.getWidth() > 0 && first.getHeight() > 0 && last.getWidth() > 0 && last.getHeight() > 0)
    {
        // Five buttons spread evenly between CAB A and CAB OFF, the file button fourth.
        const int gap = last.getRight() - first.getX() - first.getWidth();
        // With CAB A at x 100, 60 wide, and CAB OFF ending at 760, gap is 760 - 100 - 60 = 600 and
        // step is 150, giving x 100, 250, 400, 550 and 700. Each place is rounded from the start,
        // so rounding errors do not add up.
        const double step = gap / 4.0;
        for (int k = 0; k < 4; ++k)
            cabButtons[(size_t)k].setBounds (first.withX (first.getX() + (int)std::lround (k * step)));
        // CAB OFF takes the size of CAB A but keeps its right edge, since first x + gap + first
        // width equals last.getRight().
        cabButtons[cabOff].setBounds (first.withX (first.getX() + (int)std::lround ((double)gap)));

        auto& fileCaption = cabCaptions[cabFile];
        auto& offCaption = cabCaptions[cabOff];
        const auto& fileImage = cabCaptionImages[cabFile];
        if (fileCaption != nullptr && offCaption != nullptr && !offCaption->getBounds().isEmpty() &&
            fileImage.getHeight() > 0)
        {
            const auto offBounds = offCaption->getBounds();
            // Keeps the picture's proportions at the height of the off caption: a picture of 120
            // by 20 at height 10 becomes 60 wide. The cast avoids integer division, and 8 pixels
            // is the least width at small scales.
            const int width = std::max (8, (int)std::lround ((double)fileImage.getWidth() /
                                                             fileImage.getHeight() * offBounds.getHeight()));
            // This x is provisional; the loop below centres the caption on its button.
            fileCaption->setBounds (offBounds.getX(), offBounds.getY(), width, offBounds.getHeight());
        }

        for (size_t i = 0; i < cabCaptions.size(); ++i)
        {
            auto& caption = cabCaptions[i];
            if (caption == nullptr || caption->getBounds().isEmpty())
                continue;
            const auto button = cabButtons[i].getBounds();
            // Moves the caption sideways and keeps its y. A caption 40 wide on a button at x 550,
            // 60 wide, goes to 550 + 20 / 2 = 560.
            caption->setTopLeftPosition (button.getX() + (button.getWidth() - caption->getWidth()) / 2,
                                         caption->getY());
        }
    }

    // Outside the test above, so these controls are redrawn even when the row could not be spread.
    for (auto& caption : cabCaptions)
        if (caption != nullptr)
            caption->repaint();
    logoButton.repaint();
    partnerLogoButton.repaint();
    for (auto& button : cabButtons)
        button.repaint();
    gateBypassSwitch.repaint();
    transposeSwitch.repaint();
    ampBankSwitch.repaint();
    if (transposeKnob != nullptr)
        transposeKnob->repaint();
    for (auto* label : labels)
        if (label != nullptr)
            label->repaint();
}
