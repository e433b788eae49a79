#include "tests/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <malloc.h>

// The editor shows its first page before the pictures of the other pages are decoded: what it
// shows first, and every page opened later, looks as it does once every picture is there.
namespace
{
using Access = EditorTestAccess;
constexpr int width = 2000, height = 1348;

std::unique_ptr<VORTELUXAudioProcessorEditor> openEditor (VORTELUXAudioProcessor& processor)
{
    std::unique_ptr<VORTELUXAudioProcessorEditor> editor (
        dynamic_cast<VORTELUXAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (width, height);
    return editor;
}

// The whole editor as its window shows it.
juce::Image paintEditor (VORTELUXAudioProcessorEditor& editor)
{
    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (frame);
    editor.paintEntireComponent (g, false);
    return frame;
}

// Two paintings of the same size are the same, pixel for pixel.
void expectSamePainting (const juce::Image& shown, const juce::Image& expected, const char* what)
{
    int count = 0;
    juce::Rectangle<int> box;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (shown.getPixelAt (x, y) != expected.getPixelAt (x, y))
            {
                ++count;
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
            }
    EXPECT_EQ (count, 0) << what << ": pixels differ within " << box.toString();
}

// Runs the message loop until the editor has handed the pictures decoded in the background to its
// controls (at most 30 s); returns whether it has.
bool waitForLaterPictures (VORTELUXAudioProcessorEditor& editor)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    while (! Access::laterPicturesApplied (editor) && juce::Time::getMillisecondCounter() < deadline)
        EditorFixture::runMessages (20);
    return Access::laterPicturesApplied (editor);
}

// Opens the page (1 the amp page, 3 the tuner over it) and lets its slide or drop-in end.
void showPage (VORTELUXAudioProcessorEditor& editor, int page)
{
    if (page == 3)
        editor.toggleTuner();
    else
        editor.setPage (page);
    EditorFixture::runMessages (400);
}

// The page as an editor shows it once every picture is there: opened with all of them cached and
// past the point where it has handed them to its controls.
juce::Image referencePainting (int page)
{
    VORTELUXAudioProcessor processor;
    auto editor = openEditor (processor);
    paintEditor (*editor);
    EXPECT_TRUE (waitForLaterPictures (*editor));
    showPage (*editor, page);
    return paintEditor (*editor);
}
} // namespace

// The first painting of a first open, with the other pages' pictures not decoded yet, is the first
// painting of an editor that finds every picture in the cache.
TEST (EditorPictures, TheFirstPaintingShowsTheWholeAmpPage)
{
    juce::ImageCache::releaseUnusedImages();
    VORTELUXAudioProcessor processor;
    auto firstOpen = openEditor (processor);
    const auto first = paintEditor (*firstOpen);
    EXPECT_FALSE (Access::laterPicturesApplied (*firstOpen));
    firstOpen.reset();

    auto laterOpen = openEditor (processor);
    expectSamePainting (first, paintEditor (*laterOpen), "the amp page");
}

// A page opened while its pictures still decode, or after they have come in the background, shows
// them as an editor that had them all from the start.
TEST (EditorPictures, APageOpenedLaterShowsItsPictures)
{
    struct Case
    {
        const char* name;
        int page;
        bool waitForBackground;
    };
    const Case cases[] = {
        { "pedal board at once", 0, false }, { "effects at once", 2, false },
        { "tuner at once", 3, false },       { "pedal board afterwards", 0, true },
        { "effects afterwards", 2, true },   { "tuner afterwards", 3, true },
    };
    for (const auto& c : cases)
    {
        juce::ImageCache::releaseUnusedImages();
        juce::Image shown;
        {
            VORTELUXAudioProcessor processor;
            auto editor = openEditor (processor);
            paintEditor (*editor);
            if (c.waitForBackground)
            {
                EXPECT_TRUE (waitForLaterPictures (*editor)) << c.name;
            }
            showPage (*editor, c.page);
            shown = paintEditor (*editor);
        }
        expectSamePainting (shown, referencePainting (c.page), c.name);
    }
}

// Editors closed right after their first painting, while the background threads decode, and their
// processor destroyed straight after: nothing crashes, nothing is left behind.
TEST (EditorPictures, AnEditorClosedWhilePicturesDecodeLeaksNothing)
{
    const auto cycle = []
    {
        juce::ImageCache::releaseUnusedImages();
        VORTELUXAudioProcessor processor;
        auto editor = openEditor (processor);
        paintEditor (*editor);
        EXPECT_FALSE (Access::laterPicturesApplied (*editor));
        editor.reset();
        EditorFixture::runMessages (5);
    };

    // The first editors fill the fonts and the framework's own caches.
    for (int i = 0; i < 2; ++i)
        cycle();
    juce::ImageCache::releaseUnusedImages();
    const auto before = mallinfo2().uordblks;
    for (int i = 0; i < 5; ++i)
        cycle();
    juce::ImageCache::releaseUnusedImages();
    const auto after = mallinfo2().uordblks;

    // A leaked picture alone would be hundreds of kilobytes; a leaked editor several megabytes.
    EXPECT_LT ((long long) after - (long long) before, 256 * 1024)
        << "bytes in use grew from " << before << " to " << after;
}

// Another cabinet chosen right after the first open, before its picture has come in the
// background, shows its picture.
TEST (EditorPictures, ACabinetChosenAtOnceShowsItsPicture)
{
    const auto chooseCabinetB = [] (VORTELUXAudioProcessorEditor& editor)
    {
        Access::cabButton (editor, 1).triggerClick();
        EditorFixture::runMessages (100);
        return paintEditor (editor);
    };

    juce::ImageCache::releaseUnusedImages();
    juce::Image shown;
    {
        VORTELUXAudioProcessor processor;
        auto editor = openEditor (processor);
        paintEditor (*editor);
        shown = chooseCabinetB (*editor);
    }

    VORTELUXAudioProcessor processor;
    auto editor = openEditor (processor);
    paintEditor (*editor);
    EXPECT_TRUE (waitForLaterPictures (*editor));
    expectSamePainting (shown, chooseCabinetB (*editor), "cabinet B");
}
