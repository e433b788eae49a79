/*
 * Paints strips whose colours encode the frame number and reads pixels back to learn which frame
 * was chosen. The knob tests push a range, skew and value through a rotary slider and decode its
 * centre pixel; frame clamping is checked by calling chooseFrame directly. The image component
 * tests set the strip first and the value second, then read frameIndex and blend or a painted
 * canvas.
 */
#include "editor/components/FilmStripImageComponent.h"
#include "editor/components/FilmStripLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Test strips whose frame k is one solid colour that encodes k, so that a drawn pixel tells the frame.
namespace
{
constexpr int frameSize = 8;

juce::Colour colourOfFrame (int k)
{
    // Red carries k and green its complement, so frame 5 is (5, 250, 40). Numbers stay distinct up
    // to 255, enough for the 129-frame strips here. Blue 40 with red + green = 255 also marks
    // strip pixels for the default-knob test.
    return juce::Colour ((juce::uint8) (k & 0xff), (juce::uint8) (255 - (k & 0xff)), (juce::uint8)40);
}

int frameOfColour (juce::Colour c)
{
    return c.getRed();
}

juce::Image codedStrip (int frames)
{
    // Frames are stacked downwards, frame 0 at the top: 12 frames make an 8 x 96 image.
    juce::Image strip (juce::Image::ARGB, frameSize, frameSize * frames, true);
    juce::Graphics g (strip);
    for (int k = 0; k < frames; ++k)
    {
        g.setColour (colourOfFrame (k));
        g.fillRect (0, k * frameSize, frameSize, frameSize);
    }
    return strip;
}

struct KnobCase
{
    double minimum, maximum, interval, skew, value;
    int frames;
    int expectedFrame;
};

// The slider drawn with the look into a square canvas of the given side.
juce::Image paintedWith (juce::Slider& slider, juce::LookAndFeel& look, int side)
{
    slider.setLookAndFeel (&look);
    slider.setBounds (0, 0, side, side);
    juce::Image canvas (juce::Image::ARGB, side, side, true);
    {
        // The inner scope ends the drawing context before the canvas is handed back for reading.
        juce::Graphics g (canvas);
        slider.paintEntireComponent (g, true);
    }
    // The look belongs to the caller, so the slider must not keep pointing at it after this
    // returns.
    slider.setLookAndFeel (nullptr);
    return canvas;
}

int drawnFrame (const KnobCase& c)
{
    vortelux::FilmStripLookAndFeel look;
    look.setFilmStrip (codedStrip (c.frames), c.frames);
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    // The range comes before the value because setValue constrains the value to the range in
    // force.
    slider.setRange (c.minimum, c.maximum, c.interval);
    slider.setSkewFactor (c.skew);
    slider.setValue (c.value, juce::dontSendNotification);
    return frameOfColour (paintedWith (slider, look, 20).getPixelAt (10, 10));
}

class KnobFrame : public testing::TestWithParam<KnobCase>
{
};
} // namespace

TEST_P (KnobFrame, ShowsTheFrameOfItsValue)
{
    EXPECT_EQ (drawnFrame (GetParam()), GetParam().expectedFrame);
}

// Worked cases: 5 in 1..9 is halfway, and 0.5 x 128 gives frame 64. Value 2 in 0..3 over five
// frames is 2/3 x 4 = 2.67, rounded to 3. With skew 0.5 the value 0.25 sits at 0.25^0.5 = 0.5,
// hence 64 instead of 32.
INSTANTIATE_TEST_SUITE_P (
    FilmStrip, KnobFrame,
    testing::Values (
        // A stepped range with as many steps as frames shows one frame per step, whatever the skew.
        KnobCase{1, 9, 1, 1.0, 1, 9, 0}, KnobCase{1, 9, 1, 1.0, 9, 9, 8}, KnobCase{1, 9, 1, 0.3, 5, 9, 4},
        KnobCase{0, 3, 1, 1.0, 2, 4, 2},
        // Otherwise the proportional position, after the skew, spreads over the strip.
        KnobCase{1, 9, 1, 1.0, 5, 129, 64}, KnobCase{0, 3, 1, 1.0, 2, 5, 3},
        KnobCase{0, 3, 0.5, 1.0, 1.0, 7, 2}, KnobCase{-12, 12, 1, 1.0, 0, 129, 64},
        KnobCase{-12, 12, 1, 1.0, 12, 129, 128}, KnobCase{-12, 12, 1, 1.0, -12, 129, 0},
        KnobCase{0, 1, 0, 1.0, 0.25, 129, 32}, KnobCase{0, 1, 0, 0.5, 0.25, 129, 64}));

TEST (FilmStrip, ChooseFrameClampsToTheStrip)
{
    // Without an interval the fifth argument, the proportional position, decides, so 1.7 and -0.3
    // clamp to the two ends. In the third call ten steps meet ten frames, so value 14 picks the
    // step and clamps to 9. NaN falls back to frame 0.
    EXPECT_EQ (vortelux::FilmStripLookAndFeel::chooseFrame (0, 1, 0, 0.5, 1.7, 10), 9);
    EXPECT_EQ (vortelux::FilmStripLookAndFeel::chooseFrame (0, 1, 0, 0.5, -0.3, 10), 0);
    EXPECT_EQ (vortelux::FilmStripLookAndFeel::chooseFrame (0, 9, 1, 14.0, 1.0, 10), 9);
    EXPECT_EQ (vortelux::FilmStripLookAndFeel::chooseFrame (0, 1, 0, 0.5, std::nan (""), 10), 0);
}

TEST (FilmStrip, LookWithoutAStripDrawsTheDefaultKnob)
{
    // Either half of a strip can be missing: 0 passes a real image with no frames, 5 passes an
    // empty image with a frame count.
    for (const int frames : {0, 5})
    {
        vortelux::FilmStripLookAndFeel look;
        if (frames > 0)
            look.setFilmStrip ({}, frames);
        else
            look.setFilmStrip (codedStrip (3), 0);
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        const auto canvas = paintedWith (slider, look, 40);

        // drewSomething keeps a blank canvas from passing the strip-colour check.
        bool drewSomething = false, drewStripColour = false;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const auto pixel = canvas.getPixelAt (x, y);
                drewSomething = drewSomething || pixel.getAlpha() > 0;
                drewStripColour = drewStripColour || (pixel.getAlpha() == 255 && pixel.getBlue() == 40 &&
                                                      pixel.getRed() + pixel.getGreen() == 255);
            }
        EXPECT_TRUE (drewSomething) << frames;
        EXPECT_FALSE (drewStripColour) << frames;
    }
}

namespace
{
struct DisplayCase
{
    float value;
    int frame;
    float blend;
};

class DisplayFrame : public testing::TestWithParam<DisplayCase>
{
};
} // namespace

// The position is value x (frames - 1): 0.25 x 11 = 2.75 gives frame 2 and blend 0.75. Values
// beyond 0..1 clamp, the last frame has nothing to blend towards, and NaN counts as 0.
TEST_P (DisplayFrame, ShowsTheFractionalFramePosition)
{
    vortelux::FilmStripImageComponent display;
    display.setFilmStrip (codedStrip (12), 12);
    display.setValue (GetParam().value);
    EXPECT_EQ (display.frameIndex, GetParam().frame);
    EXPECT_NEAR (display.blend, GetParam().blend, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P (FilmStrip, DisplayFrame,
                          testing::Values (DisplayCase{0.5f, 5, 0.5f}, DisplayCase{1.0f, 11, 0.0f},
                                           DisplayCase{-3.0f, 0, 0.0f}, DisplayCase{2.0f, 11, 0.0f},
                                           DisplayCase{0.25f, 2, 0.75f},
                                           DisplayCase{std::numeric_limits<float>::quiet_NaN(), 0, 0.0f}));

TEST (FilmStrip, DisplayPaintsItsFrameCrossFadedTowardsTheNext)
{
    vortelux::FilmStripImageComponent display;
    display.setFilmStrip (codedStrip (12), 12);
    display.setBounds (0, 0, 16, 16);
    display.setValue (0.5f);

    juce::Image canvas (juce::Image::ARGB, 16, 16, true);
    {
        juce::Graphics g (canvas);
        display.paintEntireComponent (g, true);
    }
    const auto pixel = canvas.getPixelAt (8, 8);
    EXPECT_NEAR (pixel.getRed(), (5 + 6) / 2.0, 1.0); // frame 5 with frame 6 over it at half opacity
    // Full alpha shows that frame 5 is laid down opaque; two half-opaque layers would leave about
    // 191.
    EXPECT_EQ (pixel.getAlpha(), 255);
}

TEST (FilmStrip, DisplayIgnoresChangesWithinTheBlendThreshold)
{
    vortelux::FilmStripImageComponent display;
    display.setFilmStrip (codedStrip (12), 12);
    display.setValue (5.5f / 11.0f);
    display.setValue ((5.5f + 0.015f) / 11.0f);
    EXPECT_NEAR (display.blend, 0.5f, 1e-5f);
    // The comparison is with the last accepted blend, 0.5, not with the ignored 0.515. From there
    // 0.53 is a step of 0.03 and passes, whereas 0.015 did not.
    display.setValue ((5.5f + 0.03f) / 11.0f);
    EXPECT_NEAR (display.blend, 0.53f, 1e-4f);
}

TEST (FilmStrip, DisplayWithoutFramesShowsTheWholeImageAndIgnoresValues)
{
    vortelux::FilmStripImageComponent display;
    display.setFilmStrip (codedStrip (1), 0);
    // A count of 0 is stored as 1, so a value has no second frame to move to.
    EXPECT_EQ (display.numFrames, 1);
    display.setValue (0.7f);
    EXPECT_EQ (display.frameIndex, 0);
    EXPECT_EQ (display.blend, 0.0f);
}
