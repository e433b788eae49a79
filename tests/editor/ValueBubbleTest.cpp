#include "tests/editor/EditorPanelTestAccess.h"
#include "tests/editor/EditorTestAccess.h"

#include "editor/bubble/ValueText.h"

#include <gtest/gtest.h>

// The value bubble: its text for every kind of control and where it appears while a knob is dragged.
namespace
{
using Access = EditorPanelTestAccess;

juce::String bubbleText (VORTELUXAudioProcessorEditor& editor, juce::Slider& slider)
{
    editor.formatValueText (&slider);
    return Access::valueBubble (editor)->getText();
}

// A board knob as the board pages make it: attached to its parameter, carrying its format.
struct BoardKnob
{
    BoardKnob (VORTELUXAudioProcessor& processor, const char* parameterID, const char* format)
        : knob (std::make_unique<MidiLearnControl<juce::Slider>>()),
          attachment (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
              processor.parameters, parameterID, *knob))
    {
        knob->getProperties().set ("boardFmt", format);
    }

    std::unique_ptr<MidiLearnControl<juce::Slider>> knob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
} // namespace

TEST (ValueBubble, ShowsTheValueOfEveryKindOfKnob)
{
    PanelFixture f;
    auto& e = *f.editor;

    const struct
    {
        const char* parameterID;
        float value;
        const char* expected;
    } amp[] = {
        {"input", -3.5f, "-3.50"}, // two decimals for a continuous knob
        {"output", 12.0f, "12.00"},
        {"ampProfile", 6.0f, "6.00"}, // its parameter text has three decimals
        {"gate", -66.6f, "-66.60"},
        {"transpose", 3.0f, "+3 st"}, // a text that is more than a number is shown as it is
        {"transpose", 0.0f, "0 st"},
        {"transpose", -12.0f, "-12 st"},
    };
    juce::Slider* knobs[] = {EditorTestAccess::inputKnob (e),     EditorTestAccess::outputKnob (e),
                             EditorTestAccess::ampKnob (e, 1),    EditorTestAccess::gateKnob (e),
                             EditorTestAccess::transposeKnob (e), EditorTestAccess::transposeKnob (e),
                             EditorTestAccess::transposeKnob (e)};
    for (size_t i = 0; i < std::size (amp); ++i)
    {
        f.setValue (amp[i].parameterID, amp[i].value);
        EXPECT_EQ (bubbleText (e, *knobs[i]), amp[i].expected) << amp[i].parameterID << " " << amp[i].value;
    }

    // A stepped knob whose own text is a plain number shows the rounded whole number.
    juce::Slider stepped;
    stepped.setRange (0.0, 10.0, 1.0);
    stepped.setValue (7.0);
    EXPECT_EQ (bubbleText (e, stepped), "7");

    BoardKnob feedback (f.processor, "fx1Feedback", "setting");
    const struct
    {
        float value;
        const char* expected;
    } settings[] = {{0.0f, "0.0"}, {0.5f, "5.0"}, {0.35f, "3.5"}, {1.0f, "10.0"}};
    for (const auto& setting : settings)
    {
        f.setValue ("fx1Feedback", setting.value);
        EXPECT_EQ (bubbleText (e, *feedback.knob), setting.expected) << setting.value;
    }

    BoardKnob chamberType (f.processor, "fx2Type", "type");
    const char* typeNames[] = {"ROOM", "PLATE", "HALL", "SPRING"};
    for (int type = 0; type < 4; ++type)
    {
        f.setValue ("fx2Type", (float)type);
        EXPECT_EQ (bubbleText (e, *chamberType.knob), typeNames[type]);
    }
}

TEST (ValueBubble, TheSyncedEchoTimeShowsItsNoteDivision)
{
    PanelFixture f;
    auto& e = *f.editor;

    // The echo time is the first knob of the first effects unit.
    auto& units = Access::fxUnits (e);
    ASSERT_FALSE (units.empty());
    ASSERT_FALSE (units.front().knobs.empty());
    auto& knob = *units.front().knobs.front();

    f.setValue ("fx1Sync", 1.0f);
    const struct
    {
        float value;
        const char* synced;
        const char* free;
    } steps[] = {{0.0f, "1/64T", "0.0"},
                 {0.5f, "1/8", "5.0"},
                 {1.0f, "1/1D", "10.0"},
                 {0.36f, "1/16", "3.6"},
                 {0.45f, "1/16D", "4.5"}};
    for (const auto& step : steps)
    {
        f.setValue ("fx1Time", step.value);
        f.setValue ("fx1Sync", 1.0f);
        EXPECT_EQ (bubbleText (e, knob), step.synced) << step.value;
        f.setValue ("fx1Sync", 0.0f);
        EXPECT_EQ (bubbleText (e, knob), step.free) << step.value;
    }

    // Any other board knob keeps its setting while the echo is synced.
    BoardKnob feedback (f.processor, "fx1Feedback", "setting");
    f.setValue ("fx1Sync", 1.0f);
    f.setValue ("fx1Feedback", 0.5f);
    EXPECT_EQ (bubbleText (e, *feedback.knob), "5.0");
}

TEST (ValueBubble, SitsCentredAboveTheKnobAndInsideTheEditor)
{
    const int editorWidth = 1024, editorHeight = 690;
    const struct
    {
        juce::Rectangle<int> control, expected;
    } cases[] = {
        {{100, 200, 50, 50}, {95, 170, 60, 24}},     // narrow knobs get a 60-pixel bubble centred on them
        {{300, 200, 146, 163}, {300, 170, 146, 24}}, // wider knobs a bubble of their own width
        {{300, 20, 146, 163}, {300, 189, 146, 24}},  // too near the top: 6 pixels below the knob
        {{990, 200, 50, 50}, {960, 170, 60, 24}},    // stops 4 pixels inside the right edge
        {{-20, 200, 40, 40}, {4, 170, 60, 24}},      // starts at x 4 near the left edge
        {{5, 200, 50, 50}, {4, 170, 60, 24}},        // x 0 counts as too near as well
        {{400, 680, 50, 50}, {395, 650, 60, 24}},
        {{400, 29, 50, 700}, {395, 662, 60, 24}}, // below the knob, kept 28 pixels above the bottom
    };
    for (const auto& c : cases)
        EXPECT_EQ (value_text::placeAbove (c.control, editorWidth, editorHeight), c.expected)
            << c.control.toString();
}

TEST (ValueBubble, ADragShowsItAboveTheKnobAndTheReleaseHidesIt)
{
    PanelFixture f;
    auto& e = *f.editor;
    e.setSize (2000, 1348);
    auto& knob = *EditorTestAccess::inputKnob (e);
    auto& bubble = *Access::valueBubble (e);
    ASSERT_FALSE (bubble.isVisible());

    // Automation moves the knob while nothing is dragged: the bubble stays hidden.
    f.setValue ("input", 6.0f);
    EXPECT_FALSE (bubble.isVisible());

    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (mouseEventOn (knob, centre));
    EXPECT_TRUE (bubble.isVisible());
    const auto knobBounds = knob.getBounds();
    EXPECT_EQ (bubble.getBounds(), value_text::placeAbove (knobBounds, e.getWidth(), e.getHeight()));
    EXPECT_EQ (bubble.getBounds().getCentreX(), knobBounds.getCentreX());
    EXPECT_EQ (bubble.getText(), "6.00");
    for (int i = e.getIndexOfChildComponent (&bubble) + 1; i < e.getNumChildComponents(); ++i)
        EXPECT_TRUE (e.getChildComponent (i)->isAlwaysOnTop()) << "only the corner resizer stays above it";

    knob.mouseDrag (mouseEventOn (knob, centre.translated (0.0f, -60.0f)));
    EXPECT_GT (f.value ("input"), 6.0f);
    EXPECT_EQ (bubble.getText(), juce::String (f.value ("input"), 2));

    knob.mouseUp (mouseEventOn (knob, centre.translated (0.0f, -60.0f)));
    EXPECT_FALSE (bubble.isVisible());
}
