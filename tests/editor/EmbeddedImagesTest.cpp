#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Decoding the pictures side by side on several threads gives the pictures that decoding each on
// its own gives, and leaves every one of them in the image cache.
TEST (EmbeddedImages, DecodedSideBySideAsEachAlone)
{
    juce::ImageCache::releaseUnusedImages();
    embedded_files::decodeAllImages();

    for (const auto& entry : artwork_files::all)
    {
        int size = 0;
        const auto* data = embedded_files::find (entry.fileName, size);
        ASSERT_NE (data, nullptr) << entry.fileName;
        const auto cached = embedded_files::image (entry.fileName);
        EXPECT_EQ (cached, embedded_files::image (entry.fileName)) << entry.fileName << " is not cached";

        const auto alone = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_EQ (cached.getBounds(), alone.getBounds()) << entry.fileName;
        const juce::Image::BitmapData a (cached, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (alone, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.height; ++y)
            ASSERT_EQ (
                std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)),
                0)
                << entry.fileName << " row " << y;
    }
}
