#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"
#include "editor/PictureDecoder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
std::vector<const char*> allPictureNames()
{
    std::vector<const char*> names;
    for (const auto& entry : artwork_files::all)
        names.push_back (entry.fileName);
    for (const auto& entry : artwork_files::boardPictures)
        names.push_back (entry.fileName);
    return names;
}

// The picture in the cache is the one decoding it alone gives, pixel for pixel.
void expectCachedAsDecodedAlone (const char* fileName)
{
    int size = 0;
    const auto* data = embedded_files::find (fileName, size);
    ASSERT_NE (data, nullptr) << fileName;
    const auto cached = embedded_files::findCachedImage (data);
    ASSERT_TRUE (cached.isValid()) << fileName << " is not cached";
    EXPECT_EQ (cached, embedded_files::image (fileName)) << fileName << " was decoded again";

    const auto alone = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_EQ (cached.getBounds(), alone.getBounds()) << fileName;
    const juce::Image::BitmapData a (cached, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (alone, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        ASSERT_EQ (
            std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)), 0)
            << fileName << " row " << y;
}

bool isCached (const char* fileName)
{
    int size = 0;
    const auto* data = embedded_files::find (fileName, size);
    return data != nullptr && embedded_files::findCachedImage (data).isValid();
}
} // namespace

// Decoding the pictures side by side on several threads gives the pictures that decoding each on
// its own gives, and leaves every one of them in the image cache.
TEST (EmbeddedImages, DecodedSideBySideAsEachAlone)
{
    juce::ImageCache::releaseUnusedImages();
    {
        PictureDecoder decoder (allPictureNames());
        decoder.decodeNow (allPictureNames());
        EXPECT_TRUE (decoder.isFinished());
    }
    for (const auto* fileName : allPictureNames())
        expectCachedAsDecodedAlone (fileName);
}

// Some pictures at once and the rest in the background: the ones asked for are cached when
// decodeNow returns, the others once the background is done, all as decoded alone.
TEST (EmbeddedImages, DecodedInTheBackgroundAsEachAlone)
{
    juce::ImageCache::releaseUnusedImages();
    const auto all = allPictureNames();
    const std::vector<const char*> first { artwork_files::ampKnob.fileName,
                                           artwork_files::logoNormal.fileName };

    PictureDecoder decoder (all);
    decoder.decodeNow (first);
    for (const auto* fileName : first)
        EXPECT_TRUE (isCached (fileName)) << fileName;
    EXPECT_FALSE (isCached (artwork_files::boardKnob128.fileName));
    EXPECT_FALSE (decoder.isFinished());

    decoder.decodeRestInBackground();
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (! decoder.isFinished() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (2);
    ASSERT_TRUE (decoder.isFinished());
    for (const auto* fileName : all)
        expectCachedAsDecodedAlone (fileName);
}

// A decoder dropped while its background threads run waits for the pictures in hand, decodes no
// more and caches what it has; finishing one that is under way leaves nothing out.
TEST (EmbeddedImages, StoppedOrFinishedWhileTheBackgroundRuns)
{
    const auto all = allPictureNames();
    for (int round = 0; round < 3; ++round)
    {
        juce::ImageCache::releaseUnusedImages();
        PictureDecoder decoder (all);
        decoder.decodeRestInBackground();
    }

    juce::ImageCache::releaseUnusedImages();
    PictureDecoder decoder (all);
    decoder.decodeRestInBackground();
    decoder.finish();
    EXPECT_TRUE (decoder.isFinished());
    for (const auto* fileName : all)
        EXPECT_TRUE (isCached (fileName)) << fileName;
}
