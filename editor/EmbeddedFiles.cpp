#include "editor/EmbeddedFiles.h"

#include "BinaryData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace embedded_files
{
namespace
{
// The image cache's key of an embedded picture: its data's address, as juce::ImageCache::getFromMemory
// keys it; spelled out so that decodeAllImages can tell which pictures are cached already.
juce::int64 cacheKeyOf (const void* data) { return (juce::int64) (juce::pointer_sized_int) data; }

juce::Image cachedImage (const void* data, int size)
{
    auto image = juce::ImageCache::getFromHashCode (cacheKeyOf (data));
    if (image.isNull())
    {
        image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        juce::ImageCache::addImageToCache (image, cacheKeyOf (data));
    }
    return image;
}
} // namespace

const void* find (const char* fileName, int& sizeInBytes)
{
    sizeInBytes = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::originalFilenames[i], fileName) == 0)
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], sizeInBytes);
    return nullptr;
}

juce::Image image (const char* fileName)
{
    int size = 0;
    if (const auto* data = find (fileName, size))
        return cachedImage (data, size);
    return {};
}

void decodeAllImages()
{
    struct Picture
    {
        const void* data;
        int size;
        juce::Image image;
    };
    std::vector<Picture> pictures;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String (BinaryData::originalFilenames[i]).endsWithIgnoreCase (".png"))
        {
            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            if (data != nullptr && juce::ImageCache::getFromHashCode (cacheKeyOf (data)).isNull())
                pictures.push_back ({ data, size, {} });
        }
    // Largest first, so that no big picture is left for the end while the other threads idle.
    std::sort (pictures.begin(), pictures.end(),
               [] (const Picture& a, const Picture& b) { return a.size > b.size; });

    // The threads only decode; the image cache, whose timer is not for other threads to start, is
    // filled here afterwards.
    std::atomic<size_t> next { 0 };
    const auto decodeRemaining = [&]
    {
        for (size_t i = next++; i < pictures.size(); i = next++)
            pictures[i].image = juce::ImageFileFormat::loadFrom (pictures[i].data, (size_t) pictures[i].size);
    };

    const int helpers = std::min ((int) pictures.size(), juce::SystemStats::getNumCpus()) - 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
    {
        try
        {
            threads.emplace_back (decodeRemaining);
        }
        catch (const std::system_error&)
        {
            break; // no more threads: the others, and this one, decode the rest
        }
    }
    decodeRemaining();
    for (auto& thread : threads)
        thread.join();
    for (const auto& picture : pictures)
        juce::ImageCache::addImageToCache (picture.image, cacheKeyOf (picture.data));
}
} // namespace embedded_files
