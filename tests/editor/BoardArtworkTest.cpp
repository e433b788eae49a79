#include "tests/editor/ArtworkChecks.h"

// The board pages' pictures: their sizes, knob pointers that follow the frames, and transparency
// wherever the board background or the editor's own drawing has to show.
namespace af = artwork_files;

TEST (BoardArtwork, EveryPictureIsEmbeddedAtItsSize)
{
    artwork_checks::expectEmbeddedAtTheirSizes (af::boardPictures);
}

namespace
{
bool isCream (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 236 && c.getGreen() > 225 && c.getBlue() > 200;
}

bool isBlack (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() < 40 && c.getGreen() < 40 && c.getBlue() < 40;
}
} // namespace

TEST (BoardArtwork, KnobPointersTurnFromMinus135ToPlus135Degrees)
{
    const struct
    {
        af::Entry entry;
        bool (*isPointer) (juce::Colour);
        float innerRadius, outerRadius;
    } strips[] = {{af::boardKnob, isCream, 38.0f, 46.0f}, {af::boardKnob128, isBlack, 57.0f, 70.0f}};
    for (const auto& s : strips)
    {
        const auto strip = embedded_files::image (s.entry.fileName);
        ASSERT_TRUE (strip.isValid()) << s.entry.fileName;
        ASSERT_EQ (strip.getHeight(), strip.getWidth() * s.entry.frames) << "square frames";
        const float middle = (float)strip.getWidth() * 0.5f;
        artwork_checks::expectPointerTurnsOverFrames (s.entry, {middle, middle}, s.isPointer, s.innerRadius,
                                                      s.outerRadius);
    }
}

TEST (BoardArtwork, PagePicturesLeaveTheBoardBackgroundShowing)
{
    const auto pedals = embedded_files::image (af::pedalPagePicture.fileName);
    const auto effects = embedded_files::image (af::fxPagePicture.fileName);
    const auto mox = embedded_files::image (af::moxPedalsPicture.fileName);
    const auto swole = embedded_files::image (af::swolePedalPicture.fileName);
    ASSERT_TRUE (pedals.isValid() && effects.isValid() && mox.isValid() && swole.isValid());

    // Picture y is design y + 40. The top strip and the preset bar stay clear on both pages, and so
    // does the board between the units.
    const struct
    {
        const juce::Image* picture;
        int x, y;
        bool opaque;
    } points[] = {
        {&pedals, 1000, 100, false},
        {&pedals, 300, 300, false},
        {&effects, 1000, 100, false},
        {&effects, 660, 900, false},
        {&effects, 1900, 900, false},
        {&pedals, 268, 900 + 40, true},
        {&pedals, 1747, 900 + 40, true},
        {&effects, 388, 900 + 40, true},
        {&effects, 1544, 1000 + 40, true},
        // Each pedal's slot is clear round its enclosure, so a dragged pedal carries no background.
        {&pedals, 32, 432, false},
        {&pedals, 1998, 432, false},
        {&mox, 268, 940, true},
        {&mox, 520 + 240, 940, true},
        {&mox, 32, 432, false},
        {&swole, 240, 500, true},
        {&swole, 2, 2, false},
        {&swole, 487, 776, false},
    };
    for (const auto& p : points)
    {
        const int alpha = p.picture->getPixelAt (p.x, p.y).getAlpha();
        if (p.opaque)
            EXPECT_EQ (alpha, 255) << p.x << ", " << p.y;
        else
            EXPECT_EQ (alpha, 0) << p.x << ", " << p.y;
    }
}

TEST (BoardArtwork, LampsLightInTheirColourAndStayClearAtTheCorners)
{
    const auto off = embedded_files::image (af::ledOff.fileName);
    ASSERT_TRUE (off.isValid());
    const auto offCentre = off.getPixelAt (128, 128);
    EXPECT_LT (offCentre.getBrightness(), 0.3f);

    // Green, yellow, orange, red, blue, pink, white: the hue a little way out from the centre.
    const float hues[] = {0.37f, 0.14f, 0.08f, 0.01f, 0.6f, 0.88f, -1.0f};
    for (int colour = 0; colour < af::ledColourCount; ++colour)
    {
        const auto lamp = embedded_files::image (af::ledOn[colour].fileName);
        ASSERT_TRUE (lamp.isValid());
        EXPECT_GT (lamp.getPixelAt (128, 128).getBrightness(), 0.9f) << colour;
        const auto rim = lamp.getPixelAt (128 + 40, 128);
        if (hues[colour] < 0.0f)
            EXPECT_LT (rim.getSaturation(), 0.2f) << colour;
        else
        {
            const float distance = std::abs (rim.getHue() - hues[colour]);
            EXPECT_LT (std::min (distance, 1.0f - distance), 0.06f) << colour << " hue " << rim.getHue();
        }
        EXPECT_EQ (lamp.getPixelAt (1, 1).getAlpha(), 0) << colour;
    }

    for (const auto& entry : {af::footswitchOff, af::footswitchOn})
    {
        const auto footswitch = embedded_files::image (entry.fileName);
        EXPECT_EQ (footswitch.getPixelAt (2, 2).getAlpha(), 0) << entry.fileName;
        EXPECT_EQ (footswitch.getPixelAt (256, 250).getAlpha(), 255) << entry.fileName;
    }
}
