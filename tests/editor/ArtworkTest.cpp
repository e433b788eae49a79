/*
 * Loads the embedded pictures and measures their pixels: pointer directions from pixels picked by
 * colour, lit meter rows along one column, and alpha at points that must stay clear. A strip
 * stacks its frames from top to bottom, so frame f begins at row f times the frame height. Sizes
 * and pointer angles go through the shared artwork checks.
 */
#include "tests/editor/ArtworkChecks.h"

// The embedded pictures have the sizes and frame counts the editor relies on, and every knob frame
// shows its pointer where the knob's position puts it.
TEST (EditorArtwork, EveryPictureIsEmbeddedAtItsSize)
{
    artwork_checks::expectEmbeddedAtTheirSizes (artwork_files::all);
}

namespace
{
bool isCream (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 236 && c.getGreen() > 230 && c.getBlue() > 210;
}
// Cannot match a pixel that isCream accepts: blue must be below 110 here and above 210 there.
bool isAmber (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 110 && c.getGreen() < 210 &&
           c.getBlue() < 110;
}
} // namespace

TEST (EditorArtwork, KnobPointersTurnFromMinus135ToPlus135Degrees)
{
    // The knob's centre stands above the middle of its 160 by 180 frame.
    const juce::Point<float> centre (80.0f, 62.0f);
    // Only matching pixels between the two radii count towards the angle, which keeps similar
    // colours elsewhere on the knob out of the mean.
    const struct
    {
        artwork_files::Entry entry;
        bool (*isPointer) (juce::Colour);
        float innerRadius, outerRadius;
    } strips[] = {{artwork_files::ampKnob, isCream, 44.0f, 54.0f},
                  {artwork_files::captureKnob, isCream, 44.0f, 54.0f},
                  {artwork_files::pedalStripKnob, isAmber, 34.0f, 51.0f}};
    for (const auto& s : strips)
        artwork_checks::expectPointerTurnsOverFrames (s.entry, centre, s.isPointer, s.innerRadius,
                                                      s.outerRadius);
}

TEST (EditorArtwork, MeterFramesLightOneMoreSegmentEach)
{
    const auto strip = embedded_files::image (artwork_files::meterStrip.fileName);
    ASSERT_TRUE (strip.isValid());
    const int frameHeight = strip.getHeight() / artwork_files::meterFrames;
    // Starting at -1 lets the first frame have no lit row at all and still pass the strict
    // comparison.
    int previousLit = -1;
    for (int frame = 0; frame < artwork_files::meterFrames; ++frame)
    {
        int lit = 0;
        for (int y = 0; y < frameHeight; ++y)
        {
            // One column through the meter is enough. The count is of bright pixel rows, not
            // segments, so it has to grow from frame to frame but by no fixed amount.
            const auto c = strip.getPixelAt (61, frame * frameHeight + y);
            lit += c.getBrightness() > 0.6f ? 1 : 0;
        }
        EXPECT_GT (lit, previousLit) << frame;
        previousLit = lit;
        // The meter's column is narrow: the neighbouring meter beside it shows through.
        EXPECT_EQ (strip.getPixelAt (10, frame * frameHeight + frameHeight / 2).getAlpha(), 0) << frame;
        EXPECT_EQ (strip.getPixelAt (110, frame * frameHeight + frameHeight / 2).getAlpha(), 0) << frame;
    }
}

TEST (EditorArtwork, CentresStayTransparentUnderCaptionsAndKnobs)
{
    // For a strip these points lie in its first frame: (80, 170) is below the amp knob, inside the
    // 180 rows of frame 0.
    const struct
    {
        const char* fileName;
        int x, y;
    } clear[] = {
        {artwork_files::cabinetButtonOn.fileName, 74, 72}, {artwork_files::cabinetButtonOff.fileName, 74, 72},
        {artwork_files::pageButtonOn.fileName, 74, 74},    {artwork_files::pageButtonOff.fileName, 74, 74},
        {artwork_files::captureLedStrip.fileName, 81, 76}, {artwork_files::ampKnob.fileName, 2, 2},
        {artwork_files::ampKnob.fileName, 80, 170}};
    for (const auto& c : clear)
        EXPECT_EQ (embedded_files::image (c.fileName).getPixelAt (c.x, c.y).getAlpha(), 0) << c.fileName;
}
