/*
 * Opens the overlay on a fixture's editor and searches the editor for InfoOverlay components after
 * an action: one found means open, none means closed. Geometry is compared in pixels at half and
 * full design size. Clicks and keys are delivered by calling the handlers directly, and the links,
 * menus and notices they cause are read from the fixture's lists. Since closing removes the
 * overlay, a test that goes on has to open a new one.
 */
#include "tests/editor/EditorPanelTestAccess.h"
#include "tests/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

// The information overlay: opening and closing, its layout at two sizes, its links and its MIDI button.
namespace
{
using Access = EditorPanelTestAccess;

// Gives null unless exactly one overlay is open, so a second overlay stacked on the first fails
// the caller's null check too. The pointer is borrowed and serves only until the overlay closes.
InfoOverlay* openOverlay (PanelFixture& f)
{
    f.editor->showInfoOverlay();
    const auto open = f.overlays<InfoOverlay> (*f.editor);
    return open.size() == 1 ? open.front() : nullptr;
}

juce::Component* lineAt (InfoOverlay& overlay, int index)
{
    return overlay.getLine (index);
}

// Index of the empty line between two blocks of text. It has no height but still takes its place
// in the line spacing.
constexpr int spacerLine = 3;
} // namespace

TEST (InfoOverlay, TheLogoButtonsOpenItOverTheWholeEditor)
{
    PanelFixture f;
    auto& e = *f.editor;
    // The overlay is closed at the end of a pass, because the next logo must again find exactly
    // one.
    for (auto* logo : {&EditorTestAccess::logoButton (e), &EditorTestAccess::partnerLogoButton (e)})
    {
        EditorFixture::click (*logo);
        const auto open = f.overlays<InfoOverlay> (e);
        ASSERT_EQ (open.size(), 1u);
        auto* overlay = open.front();
        EXPECT_EQ (overlay->getBounds(), e.getLocalBounds());
        // A higher child index is drawn further in front, so whatever follows the overlay in the
        // list covers it.
        for (int i = e.getIndexOfChildComponent (overlay) + 1; i < e.getNumChildComponents(); ++i)
            EXPECT_TRUE (e.getChildComponent (i)->isAlwaysOnTop())
                << "only the corner resizer stays above it";
        EXPECT_EQ (overlay->getImageBounds(), e.toScreen ({147, 415, 1704, 387}));
        overlay->close();
        EXPECT_TRUE (f.overlays<InfoOverlay> (e).empty());
    }
}

TEST (InfoOverlay, LaysOutItsLinesAtTheSmallestSize)
{
    PanelFixture f;
    auto& e = *f.editor;
    // Half of the 2000 x 1348 design in both directions, so the scale is 0.5 and no centring
    // offset comes in.
    e.setSize (1000, 674);
    auto* overlay = openOverlay (f);
    ASSERT_NE (overlay, nullptr);

    // Scale 0.5: rows of 24 (their minimum), gaps of 5, lines 4 apart (their minimum), text 920 wide.
    const int lineGap = 4, gap = 5, rowHeight = 24;
    for (int i = 0; i < InfoOverlay::numLines; ++i)
    {
        // The side margin is 40 pixels at both sizes and does not scale: 1000 - 2 x 40 = 920 here,
        // 2000 - 2 x 40 = 1920 below.
        EXPECT_EQ (lineAt (*overlay, i)->getWidth(), 920) << i;
        EXPECT_EQ (lineAt (*overlay, i)->getX(), 40) << i;
    }
    EXPECT_EQ (lineAt (*overlay, 0)->getHeight(), 37); // round (1.05 x 35)
    EXPECT_EQ (lineAt (*overlay, spacerLine)->getHeight(), 0);
    // The spacer adds one line gap and nothing else.
    EXPECT_EQ (lineAt (*overlay, spacerLine + 1)->getY() - lineAt (*overlay, spacerLine - 1)->getBottom(),
               2 * lineGap);
    for (int i = 1; i < InfoOverlay::numLines; ++i)
    {
        // The line after the spacer was already measured across it above. The spacer's own
        // distance from the line before it is still checked in this loop.
        if (i == spacerLine + 1)
            continue;
        EXPECT_EQ (lineAt (*overlay, i)->getY() - lineAt (*overlay, i - 1)->getBottom(), lineGap) << i;
    }

    const int bottom = lineAt (*overlay, InfoOverlay::numLines - 1)->getBottom();
    auto& midi = overlay->getMidiButton();
    // Centred on x = 500 with a width of 140, one gap below the last line. The hint follows after
    // the button's row and another gap.
    EXPECT_EQ (midi.getBounds(), juce::Rectangle<int> (500 - 70, bottom + gap, 140, rowHeight));
    EXPECT_EQ (overlay->getHintLabel().getBounds(),
               juce::Rectangle<int> (40, bottom + 2 * gap + rowHeight, 920, rowHeight));
    EXPECT_EQ (overlay->getHintLabel().getText(), "Click anywhere to exit");

    // The block is centred above the controls.
    const int top = lineAt (*overlay, 0)->getY();
    // Two rows and the gaps around them take 3 x 5 + 2 x 24 = 63 pixels, which leaves 611 for
    // centring the text block. The tolerance of 1 absorbs the halving of an odd remainder.
    const int controlsHeight = 3 * gap + 2 * rowHeight;
    EXPECT_NEAR (top, (674 - controlsHeight - (bottom - top)) / 2, 1);

    // Resizing the editor rescales the fonts and the picture and re-centres the block.
    e.setSize (2000, 1348);
    EXPECT_EQ (overlay->getBounds(), e.getLocalBounds());
    EXPECT_EQ (overlay->getImageBounds(), e.toScreen ({147, 415, 1704, 387}));
    EXPECT_EQ (lineAt (*overlay, 0)->getHeight(), 74); // round (1.05 x 70)
    EXPECT_EQ (lineAt (*overlay, 0)->getWidth(), 1920);
    // The small layout is not simply half of this one: half of 40 is 20, below the row minimum of
    // 24, and the button was 140 wide there, not 130.
    EXPECT_EQ (overlay->getMidiButton().getWidth(), 260);
    EXPECT_EQ (overlay->getMidiButton().getHeight(), 40);
    EXPECT_FLOAT_EQ (static_cast<juce::Label*> (lineAt (*overlay, 0))->getFont().getHeight(), 70.0f);
    overlay->close();
}

TEST (InfoOverlay, ClicksCloseItExceptOnLinksAndTheMidiButton)
{
    PanelFixture f;
    auto& e = *f.editor;
    // At scale 1 design units equal pixels, so (200, 600) lies within the picture, which spans
    // 147..1851 by 415..802.
    e.setSize (2000, 1348);

    // A plain line, the picture and the dimmed area pass the click to the overlay, which closes.
    for (const auto where : {juce::Point<int> (1000, 30), juce::Point<int> (200, 600)})
    {
        auto* overlay = openOverlay (f);
        ASSERT_NE (overlay, nullptr);
        // Getting the overlay itself, not a child, proves that nothing on top intercepts the
        // click. The handler is then called directly with the same point.
        EXPECT_EQ (overlay->getComponentAt (where), overlay) << where.toString();
        overlay->mouseDown (mouseEventOn (*overlay, where.toFloat()));
        EXPECT_TRUE (f.overlays<InfoOverlay> (e).empty());
    }
    auto* overlay = openOverlay (f);
    EXPECT_EQ (overlay->getComponentAt (lineAt (*overlay, 1)->getBounds().getCentre()), overlay);

    // The links open their own fixed addresses and leave the overlay open.
    std::vector<juce::String> expectedLinks;
    for (int i = 0; i < InfoOverlay::numLines; ++i)
    {
        const auto& line = InfoOverlay::lines[i];
        if (!line.isLink)
            continue;
        auto* link = lineAt (*overlay, i);
        // A link, unlike a plain line, must be the hit component itself; otherwise the click would
        // reach the overlay and close it.
        ASSERT_EQ (overlay->getComponentAt (link->getBounds().getCentre()), link) << i;
        link->mouseDown (mouseEventOn (*link, link->getLocalBounds().getCentre().toFloat()));
        // A link without a separate url opens its visible text, so that text has to be a complete
        // address.
        expectedLinks.push_back (juce::String (line.url).isNotEmpty() ? line.url : line.text);
    }
    // The comparison covers order as well as content, since both lists grow in line order.
    EXPECT_EQ (f.links, expectedLinks);
    ASSERT_EQ (f.links.size(), 2u);
    for (const auto& link : f.links)
        EXPECT_TRUE (link.startsWith ("https://")) << link;
    EXPECT_EQ (f.overlays<InfoOverlay> (e).size(), 1u);

    // Escape closes it; other keys do not.
    EXPECT_FALSE (overlay->keyPressed (juce::KeyPress ('x'), overlay));
    // Escape counts only without modifiers. Returning false leaves the key unhandled for others to
    // use.
    EXPECT_FALSE (overlay->keyPressed (
        juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), overlay));
    EXPECT_EQ (f.overlays<InfoOverlay> (e).size(), 1u);
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), overlay));
    EXPECT_TRUE (f.overlays<InfoOverlay> (e).empty());
}

TEST (InfoOverlay, TheMidiButtonShowsTheLearnStateAndOpensTheOverview)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto* overlay = openOverlay (f);
    ASSERT_NE (overlay, nullptr);
    auto& midi = overlay->getMidiButton();
    EXPECT_EQ (midi.getButtonText(), "MIDI");
    EXPECT_EQ (midi.findColour (juce::TextButton::textColourOffId), juce::Colour (0xFFFFBD68));

    f.processor.midiMappings.learnTarget = 3;
    // The caption is refreshed by the editor's timer, not by the change of learnTarget, so a tick
    // must come before the check. A target of -1 means that no learn is pending.
    Access::timerTick (e);
    EXPECT_EQ (midi.getButtonText(), "MIDI: LEARNING");
    f.processor.midiMappings.learnTarget = -1;
    Access::timerTick (e);
    EXPECT_EQ (midi.getButtonText(), "MIDI");

    EditorFixture::click (midi);
    ASSERT_EQ (f.menus.size(), 1u);
    EXPECT_EQ (f.menus[0].options.getTargetComponent(), &midi);
    EXPECT_EQ (linesOf (f.menus[0].menu)[0].text, "Right-click a knob or switch to learn MIDI");
    EXPECT_EQ (f.overlays<InfoOverlay> (e).size(), 1u) << "the overview leaves the overlay open";
}

TEST (InfoOverlay, StaysAboveTheTunerAndGoesWithTheEditor)
{
    PanelFixture f;
    auto& e = *f.editor;
    e.toggleTuner();
    auto* overlay = openOverlay (f);
    ASSERT_NE (overlay, nullptr);
    // The tick runs the editor's periodic update first, so an update that brought the tuner
    // forward would show in the order below.
    Access::timerTick (e);
    EXPECT_GT (e.getIndexOfChildComponent (overlay),
               e.getIndexOfChildComponent (EditorTestAccess::rackTuner (e)));
    e.toggleTuner();

    // Closing the editor with the overlay open takes the overlay with it (no leak, no dangling editor).
    f.editor.reset();
}

TEST (InfoOverlay, AMissingLayoutElementShowsANoticeInstead)
{
    PanelFixture f;
    auto& e = *f.editor;
    auto& elements = Access::layoutElements (e);
    // Runs from the end because removing an element shifts the later ones down.
    for (int i = elements.size(); --i >= 0;)
        if (elements[i]->name == "info_background")
            elements.remove (i);

    e.showInfoOverlay();
    EXPECT_TRUE (f.overlays<InfoOverlay> (e).empty());
    ASSERT_EQ (f.notices.size(), 1u);
    EXPECT_EQ (f.notices[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (f.notices[0].title, "Info");
    EXPECT_EQ (f.notices[0].message, "Info background element not found in layout JSON.");
}
