// Pages, the page slide, the page buttons, the tuner drop-in and the editor's painting.
#include "editor/PluginEditor.h"

#include "editor/EditorTiming.h"
#include "editor/layout/DesignSpace.h"
#include "editor/overlays/InfoOverlay.h"
#include "editor/pages/AnimationCurves.h"
#include "editor/pages/PageSlideComponent.h"
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "engine/PluginProcessor.h"

namespace
{
// Switches between the pages, slides from one to the next, drops the tuner in and paints the
// background. setPage takes a snapshot before and after it changes currentPage and the children's
// visibility, and pageSlide then moves between the two pictures. updateTunerOverlay compares the
// processor's tunerEnabled with tunerShown to notice a change, and it also picks the timer rate
// for both animations. Buttons and backgrounds are rebuilt only when their remembered state no
// longer fits.
constexpr float bypassedButtonOpacity = 0.32f;
constexpr float bypassedOverlayAlpha = 0.55f;
constexpr float bypassedLabelAlpha = 0.35f;
constexpr int tunerRestX = 100, tunerWidth = 1800, tunerHeight = 180;
const juce::Colour fallbackFill (60, 60, 60);
constexpr float fallbackTextHeight = 15.0f;

// Gives a unit step for the slide, horizontal for the pedal and FX pages and vertical for the amp
// page. It depends on the page being entered, not on the one being left.
juce::Point<int> slideDirectionFor (int page)
{
    switch (page)
    {
    case VORTELUXAudioProcessorEditor::pedalPage:
        return {-1, 0};
    case VORTELUXAudioProcessorEditor::ampPage:
        return {0, -1};
    default:
        return {1, 0};
    }
}
} // namespace

void VORTELUXAudioProcessorEditor::setPage (int page)
{
    // Clamping relies on pedalPage being the lowest page number and fxPage the highest.
    const int p = juce::jlimit<int> (pedalPage, fxPage, page);
    if (p == currentPage)
        return;
    applyLaterPictures();

    // The tuner is switched off and hidden first, so that it doesn't appear in the snapshot of the
    // old page.
    audioProcessor.tunerEnabled.store (false);
    updateTunerOverlay();

    // Taken while the old page's children are still shown. A slide still under way is caught as it
    // stands, so the next one starts from what is on the screen.
    juce::Image oldSnapshot;
    const auto area = pageSlide != nullptr ? pageSlide->getBounds() : juce::Rectangle<int>();
    if (pageSlide != nullptr && !area.isEmpty())
        oldSnapshot = createComponentSnapshot (area, true, 1.0f);

    // The running slide must end before the second snapshot, or it would cover the new page there.
    if (pageSlide != nullptr && pageSlide->isVisible())
        pageSlide->finish();

    currentPage = p;
    setParameterValue ("uiPage", p);
    updatePageButtons();
    updatePageVisibility();
    updateTunerOverlay();

    if (pageSlide != nullptr && oldSnapshot.isValid())
    {
        // Needs updatePageVisibility to have run, since the snapshot draws the children that are
        // visible now.
        auto newSnapshot = createComponentSnapshot (area, true, 1.0f);
        pageSlide->start (std::move (oldSnapshot), std::move (newSnapshot), slideDirectionFor (p),
                          editor_timing::nowMs());
        pageSlide->setVisible (true);
        pageSlide->repaint();
        pageSlide->toFront (false);
        // The fast rate starts here because updateTunerOverlay ran above while the slide was still
        // hidden and may have chosen the idle rate.
        startTimer (editor_timing::animationTimerMs);
    }
    repaint();
}

void VORTELUXAudioProcessorEditor::advancePageSlide()
{
    if (pageSlide == nullptr || !pageSlide->isVisible())
        return;

    // Progress comes from the clock and not from a count of ticks, so late ticks make the slide
    // jump ahead rather than last longer.
    const double elapsed = editor_timing::nowMs() - pageSlide->startTime;
    pageSlide->progress = animation_curves::pageSlideProgress (elapsed);
    // A negative elapsed time, as after a clock change, never ends the slide.
    if (elapsed >= 0.0 && pageSlide->progress >= 1.0f)
        pageSlide->finish();
    else
        pageSlide->repaint();
}

void VORTELUXAudioProcessorEditor::toggleTuner()
{
    if (pageSlide != nullptr && pageSlide->isVisible())
        pageSlide->finish();
    audioProcessor.tunerEnabled.store (!audioProcessor.tunerEnabled.load());
    updateTunerOverlay();
    updatePageButtons();
}

// Returns null for a number that is no section, and both callers test for it.
const char* VORTELUXAudioProcessorEditor::getSectionBypassParameterID (int section)
{
    switch (section)
    {
    case pedalPage:
        return "pedalbypass";
    case ampPage:
        return "ampbypass";
    case fxPage:
        return "fxbypass";
    default:
        return nullptr;
    }
}

bool VORTELUXAudioProcessorEditor::isSectionBypassed (int section) const
{
    const auto* parameterID = getSectionBypassParameterID (section);
    return parameterID != nullptr && isParameterOn (parameterID);
}

void VORTELUXAudioProcessorEditor::toggleSectionBypass (int section)
{
    const auto* parameterID = getSectionBypassParameterID (section);
    if (parameterID == nullptr)
        return;
    if (auto* parameter = audioProcessor.parameters.getParameter (parameterID))
        parameter->setValueNotifyingHost (isParameterOn (parameterID) ? 0.0f : 1.0f);
    updatePageButtons();
}

void VORTELUXAudioProcessorEditor::updatePageButtons()
{
    for (int i = 0; i < numPageButtons; ++i)
    {
        // Page buttons share their index with the page number. The tuner button follows
        // tunerEnabled instead and has no bypass.
        const bool selected = i == tunerPageButton ? audioProcessor.tunerEnabled.load() : currentPage == i;
        const bool bypassed = i != tunerPageButton && isSectionBypassed (i);
        auto& button = pageButtons[(size_t)i];

        // Packs both flags into 0 to 3: selected alone is 1, bypassed alone 2, both 3. An
        // unchanged value skips the image work below. Code that replaces the button images must
        // reset shownState, or the old picture stays until the state changes.
        const int state = (selected ? 1 : 0) + 2 * (bypassed ? 1 : 0);
        if (state == button.shownState)
            continue;
        button.shownState = state;

        const auto& image = selected ? pageButtonOnImage : pageButtonOffImage;
        if (image.isValid())
        {
            const float opacity = bypassed ? bypassedButtonOpacity : 1.0f;
            const auto overlay = bypassed ? juce::Colours::black.withAlpha (bypassedOverlayAlpha)
                                          : juce::Colours::transparentBlack;
            // Normal, hover and pressed get the same image, so only selection and bypass change
            // the look.
            button.setImages (false, true, true, image, opacity, overlay, image, opacity, overlay, image,
                              opacity, overlay);
        }
        button.setToggleState (selected, juce::dontSendNotification);
        pageLabels[(size_t)i].setAlpha (bypassed ? bypassedLabelAlpha : 1.0f);
    }
}

void VORTELUXAudioProcessorEditor::updatePageVisibility()
{
    const bool amp = currentPage == ampPage;

    for (auto& knob : ampKnobs)
        if (knob != nullptr)
            knob->setVisible (amp);
    if (ampProfileDisplay != nullptr)
        ampProfileDisplay->setVisible (amp);
    for (auto& button : cabButtons)
        button.setVisible (amp);
    ampBankSwitch.setVisible (amp);
    for (auto& caption : cabCaptions)
        if (caption != nullptr)
            caption->setVisible (amp);

    logoButton.setVisible (true);
    logoButton.toFront (false);

    // The loop below hides the cabinet overlays whatever the toggles say, so the remembered toggle
    // state no longer describes the screen and is dropped.
    toggleStateWord = -1;
    for (auto& overlay : cabOverlays)
        if (overlay != nullptr)
            overlay->setVisible (false);

    partnerLogoButton.setVisible (amp);
    updateTunerOverlay();

    for (size_t i = 0; i < pedalUnits.size(); ++i)
    {
        // A pedal is shown only if its index is held by some board slot; being on the pedal page
        // is not enough.
        const bool slotted = std::find (boardSlots.begin(), boardSlots.end(), (int)i) != boardSlots.end();
        setBoardUnitVisible (pedalUnits[i], currentPage == pedalPage && slotted);
    }
    for (auto& unit : fxUnits)
        setBoardUnitVisible (unit, currentPage == fxPage);

    for (auto& readout : readoutButtons)
        readout.setVisible (currentPage == fxPage);

    // The unit under the mouse may just have been hidden, so no hover is carried over to the new
    // page.
    hoverSlot = -1;
    hoverButton = -1;

    if (amp)
        updateToggleButtons();
    else
        updateBoardControls();
}

void VORTELUXAudioProcessorEditor::updateTunerOverlay()
{
    const bool on = audioProcessor.tunerEnabled.load();
    if (on)
        applyLaterPictures();
    // Only a change of state restarts the drop-in. Repeated calls while the tuner is on keep
    // tunerAnimationStart and move the animation along. Switching off hides the tuner at once.
    if (on != tunerShown)
    {
        tunerShown = on;
        tunerAnimating = on;
        tunerAnimationStart = editor_timing::nowMs();
    }

    if (on && rackTuner != nullptr)
    {
        const float t = animation_curves::tunerDropInProgress (editor_timing::nowMs() - tunerAnimationStart);
        const int designY = animation_curves::tunerDropInDesignY (t);
        rackTuner->setBounds (design_space::lengthToPixels ((float)tunerRestX, scale) + offsetX,
                              design_space::lengthToPixels ((float)designY, scale) + offsetY,
                              design_space::lengthToPixels ((float)tunerWidth, scale),
                              design_space::lengthToPixels ((float)tunerHeight, scale));
        // Cleared when the drop-in is complete, which lets the timer below return to the idle rate
        // unless a page slide is visible.
        tunerAnimating = t < 1.0f;
    }

    const bool fast = tunerAnimating || (pageSlide != nullptr && pageSlide->isVisible());
    const int period = fast ? editor_timing::animationTimerMs : editor_timing::idleTimerMs;
    // Restarting a timer resets its countdown, so it is touched only when the period differs. A
    // stopped timer stays stopped.
    if (getTimerInterval() != period && isTimerRunning())
        startTimer (period);

    if (tunerDimmer != nullptr)
        tunerDimmer->setVisible (on);
    if (rackTuner != nullptr)
        rackTuner->setVisible (on);

    // Restacking runs only when the order is wrong. The dimmer is raised first, the tuner above
    // it, and information overlays last so that they cover both.
    if (on && !isTunerStackedOnTop())
    {
        if (tunerDimmer != nullptr)
            tunerDimmer->toFront (false);
        if (rackTuner != nullptr)
            rackTuner->toFront (false);
        for (auto* child : getChildren())
            if (dynamic_cast<InfoOverlay*> (child) != nullptr)
                child->toFront (false);
    }
}

// Without a tuner among the children the answer is true, so the caller has nothing to restack.
// Otherwise only the value bubble, always-on-top children and information overlays may lie above
// it.
bool VORTELUXAudioProcessorEditor::isTunerStackedOnTop() const
{
    const int tunerIndex = rackTuner != nullptr ? getIndexOfChildComponent (rackTuner.get()) : -1;
    if (tunerIndex < 0)
        return true;

    for (int i = tunerIndex + 1; i < getNumChildComponents(); ++i)
    {
        auto* child = getChildComponent (i);
        // The corner resizer stays on top of everything by design.
        if (child != valueBubble.get() && !child->isAlwaysOnTop() &&
            dynamic_cast<InfoOverlay*> (child) == nullptr)
            return false;
    }
    if (tunerDimmer == nullptr)
        return tunerIndex == 0;
    // The dimmer must lie directly below the tuner, so that no other child shows undimmed between
    // them.
    return getIndexOfChildComponent (tunerDimmer.get()) == tunerIndex - 1;
}

void VORTELUXAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // The pedal and FX pages share one board picture. Until it is valid they use the amp
    // background, and without that either, the plain fill and text are drawn.
    const bool boardPage = currentPage != ampPage && boardBackground.isValid();
    const auto& source = boardPage ? boardBackground : ampBackground;
    if (!boardPage && !ampBackground.isValid())
    {
        g.fillAll (fallbackFill);
        g.setColour (juce::Colours::white);
        g.setFont (fonts->plain (fallbackTextHeight * scale));
        g.drawText ("Pellan Mini", getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    // At least one pixel each way, so a tiny scale never asks for an empty image.
    const int scaledWidth = std::max (1, design_space::lengthToPixels ((float)design_space::width, scale));
    const int scaledHeight = std::max (1, design_space::lengthToPixels ((float)design_space::height, scale));
    // Rescaling at high quality is too slow for each repaint, so the result is kept until the size
    // or page changes. The test doesn't look at the source picture: code that replaces a
    // background must also invalidate scaledBackground.
    if (!scaledBackground.isValid() || scaledBackground.getWidth() != scaledWidth ||
        scaledBackground.getHeight() != scaledHeight || scaledBackgroundPage != currentPage)
    {
        scaledBackground = source.rescaled (scaledWidth, scaledHeight, juce::Graphics::highResamplingQuality);
        scaledBackgroundPage = currentPage;
    }
    g.drawImageAt (scaledBackground, offsetX, offsetY);

    if (currentPage != ampPage)
        paintBoard (g);
}

void VORTELUXAudioProcessorEditor::paintOverChildren (juce::Graphics&)
{
    // The first page is on the screen: the other pictures can take their turn.
    startLaterPictures();
}
