/*
 * Samples the editor's two animation curves at fixed times and paints a page slide at its half-way
 * point. Elapsed milliseconds first become a progress held between 0 and 1, and a second function
 * turns that progress into the share of the way left or a design height. The slide is tested by
 * setting its progress directly, so no clock takes part.
 */
#include "editor/pages/AnimationCurves.h"
#include "editor/pages/PageSlideComponent.h"

#include <gtest/gtest.h>

TEST (EditorAnimation, PageSlideEasesOutOverThreeHundredMilliseconds)
{
    // The remaining share is (1 - progress) to the fourth power: at 75 ms the progress is 0.25 and
    // 0.75^4 = 0.31640625. Times before 0 or past 300 ms hold the end values.
    const struct
    {
        double elapsedMs;
        float progress, remaining;
    } cases[] = {{0.0, 0.0f, 1.0f},           {75.0, 0.25f, 0.31640625f}, {150.0, 0.5f, 0.0625f},
                 {225.0, 0.75f, 0.00390625f}, {300.0, 1.0f, 0.0f},        {450.0, 1.0f, 0.0f},
                 {-20.0, 0.0f, 1.0f}};
    for (const auto& c : cases)
    {
        const float progress = animation_curves::pageSlideProgress (c.elapsedMs);
        EXPECT_FLOAT_EQ (progress, c.progress) << c.elapsedMs;
        EXPECT_NEAR (animation_curves::pageSlideRemaining (progress), c.remaining, 1e-7f) << c.elapsedMs;
    }
}

TEST (EditorAnimation, TunerDropsFromAboveTheDesignAreaToItsRestInTwoHundredEightyMilliseconds)
{
    // The drop covers 700 design units with the same easing: at 70 ms 0.31640625 of them remain,
    // about 221.5, and 520 - 221.5 rounds to 299.
    const struct
    {
        double elapsedMs;
        int designY;
    } cases[] = {{0.0, -180},  {70.0, 299},   {140.0, 476}, {210.0, 517},
                 {280.0, 520}, {1000.0, 520}, {-50.0, -180}};
    for (const auto& c : cases)
        EXPECT_EQ (animation_curves::tunerDropInDesignY (animation_curves::tunerDropInProgress (c.elapsedMs)),
                   c.designY)
            << c.elapsedMs;
}

TEST (EditorAnimation, SlideDrawsTheNewPageOverTheOldOneFromItsDirection)
{
    const auto solid = [] (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 64, 32, true);
        image.clear (image.getBounds(), colour);
        return image;
    };

    // Each pair of points straddles the new page's edge, two or three pixels to either side of it.
    const struct
    {
        juce::Point<int> direction;
        juce::Point<int> stillOld, alreadyNew;
    } cases[] = {{{1, 0}, {2, 16}, {6, 16}},     // from the right: 64 / 16 = 4 pixels away
                 {{-1, 0}, {61, 16}, {57, 16}},  // from the left
                 {{0, -1}, {32, 30}, {32, 27}}}; // from above: 32 / 16 = 2 pixels away
    for (const auto& c : cases)
    {
        PageSlideComponent slide;
        slide.setBounds (0, 0, 64, 32);
        slide.start (solid (juce::Colours::red), solid (juce::Colours::blue), c.direction, 0.0);
        slide.progress = 0.5f;
        juce::Image canvas (juce::Image::ARGB, 64, 32, true);
        {
            juce::Graphics g (canvas);
            slide.paintEntireComponent (g, true);
        }
        EXPECT_EQ (canvas.getPixelAt (c.stillOld.x, c.stillOld.y), juce::Colours::red)
            << c.direction.toString();
        EXPECT_EQ (canvas.getPixelAt (c.alreadyNew.x, c.alreadyNew.y), juce::Colours::blue)
            << c.direction.toString();

        // Finishing must also release both snapshots, not just hide the component.
        slide.finish();
        EXPECT_FALSE (slide.isVisible());
        EXPECT_FALSE (slide.oldSnapshot.isValid());
        EXPECT_FALSE (slide.newSnapshot.isValid());
    }
}
